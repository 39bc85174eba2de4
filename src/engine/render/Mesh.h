#pragma once
// Mesh: triangle geometry (positions, normals, texture coordinates, colours)
// in one or more submeshes, each drawn with its own material. Triangles wind
// clockwise when seen from the front. Shared by MeshFilters; the renderer
// uploads it again whenever its version changes.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace eng {

// Built-in shapes, sized as one unit: cube 1x1x1; sphere of diameter 1; cylinder and capsule
// 2 high and 1 across, standing on y; plane 10x10 in x/z facing up; quad 1x1 in x/y facing -z.
enum class PrimitiveType { Sphere, Capsule, Cylinder, Cube, Plane, Quad };

// Vertex streams of one submesh, filled by code that builds a mesh every frame (lines, particles).
struct MeshStreams {
    std::vector<Vector3> vertices, normals;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<uint32_t> triangles;
};

class Mesh : public Object {
public:
    explicit Mesh(std::string name = "Mesh");

    // Shared built-in shapes and files
    // The shared mesh of a built-in shape (made once, kept for the process; do not change it).
    static Mesh* Primitive(PrimitiveType type);
    // A fresh mesh of a built-in shape, free to change.
    static std::unique_ptr<Mesh> CreatePrimitive(PrimitiveType type);
    // Reads a Wavefront OBJ file (v, vt, vn, f; usemtl starts a submesh). Right-handed file
    // coordinates are mirrored on x into the engine's left-handed ones. nullptr and an error
    // naming the file and line on failure.
    static std::unique_ptr<Mesh> LoadObj(const std::string& path);
    // Parses OBJ text; `source` names it in errors. Fills `error` and returns nullptr on failure.
    static std::unique_ptr<Mesh> ParseObj(const std::string& text, const std::string& source,
                                          std::string* error);

    // Geometry
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<Vector3>& Normals() const { return _normals; }
    const std::vector<Vector2>& UVs() const { return _uv; }
    const std::vector<Color>& Colors() const { return _colors; }
    void SetVertices(std::vector<Vector3> vertices);
    // Normals, UVs and colours are optional; when given they match the vertex count.
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    int SubMeshCount() const { return int(_submeshes.size()); }
    void SetSubMeshCount(int count);
    // Vertex indices of a submesh, three per triangle.
    const std::vector<uint32_t>& Triangles(int submesh = 0) const;
    // Sets a submesh's triangles (adding submeshes as needed); indices past the vertices are refused.
    bool SetTriangles(std::vector<uint32_t> indices, int submesh = 0);
    // Flat-averaged normals from the triangles.
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return _bounds; }
    // Empties the mesh.
    void Clear();
    // Replaces everything with the streams, as a single submesh.
    void Assign(MeshStreams streams);

    // Change tracking: bumped by every change.
    uint64_t Version() const { return _version; }

private:
    void Touch() { ++_version; }

    std::vector<Vector3> _vertices;
    std::vector<Vector3> _normals;
    std::vector<Vector2> _uv;
    std::vector<Color> _colors;
    std::vector<std::vector<uint32_t>> _submeshes;
    Bounds _bounds;
    uint64_t _version = 1;
};

} // namespace eng
