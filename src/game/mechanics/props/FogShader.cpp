/*
 * Supplies the fog's GLSL fragment stage, render flags and property defaults to the engine's
 * shader registry. A constant at namespace scope calls Register during static initialisation, so
 * no other code has to.
 */
#include "game/mechanics/props/FogShader.h"

#include "engine/render/Shader.h"

namespace game {

namespace {

const char* kFragment = R"(#version 330 core
in vec3 v_WorldPos;
in vec4 v_Color;
uniform vec4 _Color;
uniform float _Intensity;
uniform float u_Time;
out vec4 o_Color;
void main() {
    float swirl = 0.85 + 0.15 * sin(v_WorldPos.x * 3.0 + u_Time * 0.7) * sin(v_WorldPos.y * 4.0 - u_Time * 0.5);
    float thickness = clamp(_Intensity, 0.0, 1.0) * swirl;
    o_Color = vec4(_Color.rgb * v_Color.rgb, _Color.a * v_Color.a * thickness);
}
)";

// Registered when the game's code loads, before any material file names the shader.
const bool kRegistered = (FogShader::Register(), true);

} // namespace

void FogShader::Register() {
    eng::Shader s;
    s.name = Name;
    s.fragmentSource = kFragment;
    s.transparent = true;
    s.twoSided = true;
    // These names must match the uniforms in the source above. A Float property uses the first of
    // its four values.
    s.properties = {{"_Color", eng::ShaderPropertyType::Color, {0.85f, 0.88f, 0.92f, 0.9f}},
                    {"_Intensity", eng::ShaderPropertyType::Float, {1, 0, 0, 0}}};
    eng::Shader::Register(std::move(s));
}

} // namespace game
