/*
 * Holds the fragment sources of two lit, two-colour shaders and registers them with their default
 * properties during static initialisation. Each picks a colour by comparing one coordinate with a
 * float that effects can animate.
 */
#include "game/mechanics/effects/EffectShaders.h"

#include "engine/render/Shader.h"

namespace game {

namespace {

// The comparison is strict: with _Fill 0.5, v 0.3 is burnt and v 0.5 is not, and at 0 nothing from
// v 0 up is burnt. Light scales only the colour, never the alpha.
const char* kFuse = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Light;
uniform vec4 _Color;
uniform vec4 _BurntColor;
uniform float _Fill;
out vec4 o_Color;
void main() {
    vec4 base = (v_UV.y < _Fill ? _BurntColor : _Color) * v_Color;
    o_Color = vec4(base.rgb * v_Light, base.a);
}
)";

// Compares world height, not mesh height, so the boundary stays level when the body turns and does
// not move along with it.
const char* kSeparator = R"(#version 330 core
in vec3 v_WorldPos;
in vec4 v_Color;
in vec3 v_Light;
uniform vec4 _Color;
uniform vec4 _FillColor;
uniform float _Y;
out vec4 o_Color;
void main() {
    vec4 base = (v_WorldPos.y < _Y ? _FillColor : _Color) * v_Color;
    o_Color = vec4(base.rgb * v_Light, base.a);
}
)";

// Registered when the game's code loads, before any material file names the shaders.
const bool kRegistered = (EffectShaders::Register(), true);

} // namespace

// The property names must match the uniforms in the sources above. Those source pointers are
// constant-initialised, so they are ready when kRegistered calls this.
void EffectShaders::Register() {
    const eng::Vector4 white{1, 1, 1, 1}, black{0, 0, 0, 1};
    eng::Shader fuse;
    fuse.name = Fuse;
    fuse.fragmentSource = kFuse;
    fuse.properties = {{"_Color", eng::ShaderPropertyType::Color, white},
                       {"_BurntColor", eng::ShaderPropertyType::Color, black},
                       {"_Fill", eng::ShaderPropertyType::Float, {0, 0, 0, 0}}};
    eng::Shader::Register(std::move(fuse));

    eng::Shader separator;
    separator.name = Separator;
    separator.fragmentSource = kSeparator;
    // With "_Y" at -1000 a body at ordinary heights starts wholly in "_Color".
    separator.properties = {{"_Color", eng::ShaderPropertyType::Color, white},
                            {"_FillColor", eng::ShaderPropertyType::Color, white},
                            {"_Y", eng::ShaderPropertyType::Float, {-1000.0f, 0, 0, 0}}};
    eng::Shader::Register(std::move(separator));
}

} // namespace game
