/*
 * Holds the GLSL of the built-in shaders and the registry that finds shaders by name. The registry
 * is created on first use and fills itself with the built-ins, which share one vertex program and
 * differ in fragment source, flags and properties. Find and Register then work on it under its
 * mutex. A shader stays at its address once added, and registering its name again overwrites it in
 * place with a higher version, which is how a holder of the pointer can notice the change.
 */
#include "engine/render/Shader.h"

#include <memory>
#include <mutex>

namespace eng {
namespace {

// Lighting is worked out per vertex, as phone shaders do: it keeps the fragment work small.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_UV;
layout(location = 3) in vec4 a_Color;
uniform mat4 u_Model;
uniform mat4 u_ViewProj;
uniform mat3 u_NormalMatrix;
uniform vec3 u_AmbientLight;
uniform int u_LightCount;
uniform vec4 u_LightPosition[8];
uniform vec4 u_LightColor[8];
out vec3 v_WorldPos;
out vec3 v_Normal;
out vec2 v_UV;
out vec4 v_Color;
out vec3 v_Light;
vec3 Lighting(vec3 n, vec3 p) {
    vec3 sum = u_AmbientLight;
    for (int i = 0; i < u_LightCount; ++i) {
        vec4 lp = u_LightPosition[i];
        vec3 l = lp.xyz;
        float att = 1.0;
        if (lp.w != 0.0) {
            vec3 d = lp.xyz - p;
            float dist = length(d);
            l = d / max(dist, 1e-5);
            float x = clamp(dist / max(u_LightColor[i].w, 1e-5), 0.0, 1.0);
            att = (1.0 - x * x) * (1.0 - x * x);
        }
        sum += u_LightColor[i].rgb * max(dot(n, l), 0.0) * att;
    }
    return sum;
}
void main() {
    vec4 world = u_Model * vec4(a_Position, 1.0);
    v_WorldPos = world.xyz;
    v_Normal = normalize(u_NormalMatrix * a_Normal);
    v_UV = a_UV;
    v_Color = a_Color;
    v_Light = Lighting(v_Normal, v_WorldPos);
    gl_Position = u_ViewProj * world;
}
)";

// Light scales only the base colour; emission is added afterwards, so it shows in full darkness
// too. Alpha comes from the base alone.
const char* kLit = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Light;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
out vec4 o_Color;
void main() {
    vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
    o_Color = vec4(base.rgb * v_Light + _EmissionColor.rgb, base.a);
}
)";

// The dissolving mask: world cells of a quarter metre vanish one by one as _Cutoff falls from 1
// (all shown) to 0 (all gone); a cell stays while its own random value lies below the cut.
const char* kDissolve = R"(#version 330 core
in vec3 v_WorldPos;
in vec2 v_UV;
in vec4 v_Color;
in vec3 v_Light;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _EmissionColor;
uniform float _Cutoff;
out vec4 o_Color;
float CellValue(vec3 cell) {
    vec3 p = fract(cell * 0.3183099 + 0.1) * 17.0;
    return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
void main() {
    if (CellValue(floor(v_WorldPos * 4.0 + 0.001)) >= _Cutoff) discard;
    vec4 base = texture(_MainTex, v_UV) * _Color * v_Color;
    o_Color = vec4(base.rgb * v_Light + _EmissionColor.rgb, base.a);
}
)";

const char* kUnlitColor = R"(#version 330 core
uniform vec4 _Color;
out vec4 o_Color;
void main() { o_Color = _Color; }
)";

// Serves the unlit textured shaders and Lines, which differ only in blending and culling.
const char* kUnlitTexture = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV) * _Color * v_Color; }
)";

// The texture is looked up by screen position, not by the mesh's UVs: at pixel 640 of a target
// 1280 wide, u is 0.5. The surface so acts as a window onto an image of the whole screen.
const char* kPortal = R"(#version 330 core
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform int _DrawingFlag;
uniform vec2 u_ScreenSize;
out vec4 o_Color;
void main() {
    if (_DrawingFlag != 0) o_Color = texture(_MainTex, gl_FragCoord.xy / u_ScreenSize);
    else o_Color = _Color;
}
)";

ShaderProperty Col(const char* name, Vector4 v) { return {name, ShaderPropertyType::Color, v}; }
ShaderProperty Tex(const char* name) { return {name, ShaderPropertyType::Texture, {}}; }

struct Registry {
    std::mutex mutex;
    // Held by pointer, so growing the vector moves no shader and pointers handed out stay valid.
    std::vector<std::unique_ptr<Shader>> shaders;

    Registry() {
        const Vector4 white{1, 1, 1, 1}, black{0, 0, 0, 1};
        auto add = [&](const char* name, const char* fragment, bool transparent,
                       std::vector<ShaderProperty> props) {
            Shader s;
            s.name = name;
            s.fragmentSource = fragment;
            s.transparent = transparent;
            s.properties = std::move(props);
            shaders.push_back(std::make_unique<Shader>(std::move(s)));
        };
        add("Standard", kLit, false, {Col("_Color", white), Tex("_MainTex"), Col("_EmissionColor", black)});
        add("Transparent", kLit, true, {Col("_Color", white), Tex("_MainTex"), Col("_EmissionColor", black)});
        // Fragments are discarded rather than blended, so it stays in the opaque queue. The
        // default cut of 1 discards nothing, as cell values are fractions below 1.
        add("Dissolve", kDissolve, false,
            {Col("_Color", white),
             Tex("_MainTex"),
             Col("_EmissionColor", black),
             {"_Cutoff", ShaderPropertyType::Float, {1, 0, 0, 0}}});
        add("Unlit/Color", kUnlitColor, false, {Col("_Color", white)});
        add("Unlit/Texture", kUnlitTexture, false, {Col("_Color", white), Tex("_MainTex")});
        add("Unlit/Transparent", kUnlitTexture, true, {Col("_Color", white), Tex("_MainTex")});
        add("Lines", kUnlitTexture, true, {Col("_Color", white), Tex("_MainTex")});
        // The flag goes on the shader just added, so this must directly follow its add call.
        shaders.back()->twoSided = true;
        // With the flag 0 by default, the surface shows plain _Color, black, until the flag is
        // set.
        add("Portal/Surface", kPortal, false,
            {Col("_Color", black), Tex("_MainTex"), {"_DrawingFlag", ShaderPropertyType::Int, {}}});
        shaders.back()->twoSided = true;
    }
    // The caller must hold the mutex; this does not lock, so that Register can search and change
    // the list under one lock.
    Shader* FindLocked(const std::string& name) {
        for (auto& s : shaders)
            if (s->name == name) return s.get();
        return nullptr;
    }
};

Registry& R() {
    static Registry r;
    return r;
}

} // namespace

const ShaderProperty* Shader::FindProperty(const std::string& property) const {
    for (const auto& p : properties)
        if (p.name == property) return &p;
    return nullptr;
}

const Shader* Shader::Find(const std::string& name) {
    std::lock_guard lock(R().mutex);
    return R().FindLocked(name);
}

const Shader* Shader::Default() {
    // Looked up once and kept. This stays right after "Standard" is registered again, because
    // Register replaces the contents and not the object.
    static const Shader* standard = Find("Standard");
    return standard;
}

const Shader* Shader::Register(Shader shader) {
    std::lock_guard lock(R().mutex);
    if (Shader* existing = R().FindLocked(shader.name)) {
        // The assignment below also copies the incoming version, so the next number is worked out
        // first: a shader at version 3 replaced by a fresh one at 1 becomes 4.
        uint64_t version = existing->_version + 1;
        *existing = std::move(shader);
        existing->_version = version;
        return existing;
    }
    R().shaders.push_back(std::make_unique<Shader>(std::move(shader)));
    return R().shaders.back().get();
}

const char* Shader::BuiltInVertexSource() { return kVertex; }

} // namespace eng
