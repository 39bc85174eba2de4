#pragma once
// Shader: a named GLSL program with the material properties it reads and
// their defaults. Built in: "Standard" (lit), "Transparent" (lit, blended),
// "Unlit/Color", "Unlit/Texture", "Unlit/Transparent", "Lines" (unlit, vertex
// colour, blended), "Portal/Surface" (samples _MainTex at the fragment's
// screen position while the int _DrawingFlag is not 0, else shows _Color) and
// "Dissolve" (lit, with an alpha cut: the float _Cutoff, 1 by default, is the
// share of quarter-metre world cells drawn; 0 draws nothing).
//
// A program sees every material property as a uniform of the same name
// (colours and vectors as vec4, floats, ints, textures as sampler2D; a texture
// not set samples white) and these engine uniforms:
//   mat4 u_Model, u_ViewProj; mat3 u_NormalMatrix; vec3 u_CameraPos;
//   vec2 u_ScreenSize (pixels of the camera's target); float u_Time;
//   vec3 u_AmbientLight; int u_LightCount; vec4 u_LightPosition[8] (w 0: xyz is
//   the direction toward a directional light; w 1: a point light's position);
//   vec4 u_LightColor[8] (rgb colour times intensity, w the point light's range).
// Vertex inputs: location 0 position, 1 normal, 2 uv, 3 colour. The built-in
// vertex program passes v_WorldPos, v_Normal, v_UV, v_Color and v_Light (the
// light reaching the vertex: ambient plus every light, per vertex) on.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

enum class ShaderPropertyType { Color, Vector, Float, Int, Texture };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue{0, 0, 0, 0}; // colours and vectors; x for floats and ints; unused for textures
};

// Render queues: opaque geometry first, then blended geometry back to front.
inline constexpr int RenderQueueGeometry = 2000;
inline constexpr int RenderQueueTransparent = 3000;

class Shader {
public:
    std::string name;
    // GLSL 330 core sources; an empty vertex source uses the built-in vertex program.
    std::string vertexSource;
    std::string fragmentSource;
    // Blended (alpha over what is behind), drawn after the opaque queue without writing depth.
    bool transparent = false;
    // Drawn from both sides (no back-face culling).
    bool twoSided = false;
    std::vector<ShaderProperty> properties;

    int RenderQueue() const { return transparent ? RenderQueueTransparent : RenderQueueGeometry; }
    const ShaderProperty* FindProperty(const std::string& property) const;
    // Bumped when a shader of the same name is registered again.
    uint64_t Version() const { return _version; }

    // Registry
    // The built-in or registered shader of that name, or nullptr.
    static const Shader* Find(const std::string& name);
    // "Standard".
    static const Shader* Default();
    // Adds a shader or replaces the one of the same name (pointers to it stay valid).
    static const Shader* Register(Shader shader);
    // The vertex program the built-in shaders share (for custom fragment programs).
    static const char* BuiltInVertexSource();

private:
    uint64_t _version = 1;
};

} // namespace eng
