#include "game/player/RopeShader.h"

#include "engine/render/Shader.h"

namespace game {

namespace {

// The mesh's v coordinate runs along the rope, 0 at the body and 1 at the hand.
const char* kFragment = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Light;
uniform vec4 _TopColor;
uniform vec4 _BottomColor;
uniform float _Y;
out vec4 o_Color;
void main() {
    float along = v_UV.y * 2.0 - 1.0;
    vec4 base = (along > _Y ? _TopColor : _BottomColor) * v_Color;
    o_Color = vec4(base.rgb * v_Light, base.a);
}
)";

// Registered when the game's code loads, before any material file names the shader.
const bool kRegistered = (RopeShader::Register(), true);

} // namespace

void RopeShader::Register() {
    eng::Shader s;
    s.name = Name;
    s.fragmentSource = kFragment;
    const eng::Vector4 white{1, 1, 1, 1};
    s.properties = {{"_TopColor", eng::ShaderPropertyType::Color, white},
                    {"_BottomColor", eng::ShaderPropertyType::Color, white},
                    {"_Y", eng::ShaderPropertyType::Float, {-1.1f, 0, 0, 0}}};
    eng::Shader::Register(std::move(s));
}

} // namespace game
