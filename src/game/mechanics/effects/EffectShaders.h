#pragma once
// EffectShaders: the shaders of the room effects, lit like "Standard".
//   "Fuse": a burning fuse. The mesh's v coordinate runs along it; from 0 up
//     to the float "_Fill" it shows "_BurntColor", beyond it "_Color".
//   "Separator": a body filling with colour. Below the world height "_Y" it
//     shows "_FillColor", above it "_Color".

namespace game {

class EffectShaders {
public:
    EffectShaders() = delete;

    static constexpr const char* Fuse = "Fuse";
    static constexpr const char* Separator = "Separator";
    // Adds the shaders to the renderer's registry (done once when the game's code loads).
    static void Register();
};

} // namespace game
