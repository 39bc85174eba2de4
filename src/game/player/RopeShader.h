#pragma once
// RopeShader: the hands' rope material ("Rope"). The rope is lit like
// "Standard" and split along its length into two colours: "_TopColor" from
// the boundary "_Y" to the hand's end, "_BottomColor" from the body's end to
// it (the rope runs from -1 at the body to 1 at the hand). Electricity moves
// the boundary to show the current running along the rope.

namespace game {

class RopeShader {
public:
    RopeShader() = delete;

    static constexpr const char* Name = "Rope";
    // Adds the shader to the renderer's registry (done once when the game's code loads).
    static void Register();
};

} // namespace game
