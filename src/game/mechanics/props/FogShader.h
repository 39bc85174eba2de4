#pragma once
// FogShader: the fog material ("Fog"): unlit and blended, "_Color" with its
// alpha scaled by "_Intensity" (1 thick, 0 clear, below 0 clear too), with a
// slow drifting swirl so the layer reads as fog.

namespace game {

class FogShader {
public:
    FogShader() = delete;

    static constexpr const char* Name = "Fog";
    // Adds the shader to the renderer's registry (done once when the game's code loads).
    static void Register();
};

} // namespace game
