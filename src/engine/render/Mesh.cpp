/*
 * Builds, parses and stores triangle meshes. Built-in shapes are gathered in a Builder, which
 * settles the winding from the normals and hands its arrays to a Mesh; OBJ text is turned into
 * similar arrays line by line. Both paths end in the public setters, where vertices have to arrive
 * before triangles because indices are checked against them. Each accepted setter call raises the
 * version, which is how a renderer learns that its uploaded copy is out of date.
 */
#include "engine/render/Mesh.h"

#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <tuple>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Collects vertices and triangles; each triangle is turned to wind clockwise
// as seen from the side its vertex normals point to.
struct Builder {
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<uint32_t> tris;

    uint32_t Add(Vector3 p, Vector3 normal, Vector2 t) {
        v.push_back(p);
        n.push_back(normal);
        uv.push_back(t);
        return uint32_t(v.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        // In left-handed coordinates the cross product points to the side from which a, b, c run
        // clockwise. When it opposes the summed vertex normals, swapping b and c turns the
        // triangle round, so callers may pass corners in either order.
        Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0.0f) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    }
    // The corners must follow the outline, in either direction, because the quad is split along
    // the a-c diagonal.
    void QuadTri(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    std::unique_ptr<Mesh> Make(const char* name) {
        auto m = std::make_unique<Mesh>(name);
        m->SetVertices(std::move(v));
        m->SetNormals(std::move(n));
        m->SetUVs(std::move(uv));
        m->SetTriangles(std::move(tris));
        return m;
    }
};

constexpr int kSegments = 24;
constexpr int kRings = 16;

void Cube(Builder& b) {
    const std::array<Vector3, 6> normals{Vec3::right, Vec3::left,    Vec3::up,
                                         Vec3::down,  Vec3::forward, Vec3::back};
    // Each face gets its own four corners, 24 vertices in all, so normals stay flat up to the
    // edges. The up and down faces take a fixed u, since crossing up with a parallel normal gives
    // zero and would collapse the face.
    for (Vector3 nrm : normals) {
        // Two axes spanning the face.
        Vector3 u = std::abs(nrm.y) > 0.5f ? Vec3::right : glm::cross(Vec3::up, nrm);
        Vector3 w = glm::cross(nrm, u);
        Vector3 c = nrm * 0.5f;
        uint32_t i0 = b.Add(c - u * 0.5f - w * 0.5f, nrm, {0, 0});
        uint32_t i1 = b.Add(c + u * 0.5f - w * 0.5f, nrm, {1, 0});
        uint32_t i2 = b.Add(c + u * 0.5f + w * 0.5f, nrm, {1, 1});
        uint32_t i3 = b.Add(c - u * 0.5f + w * 0.5f, nrm, {0, 1});
        b.QuadTri(i0, i1, i2, i3);
    }
}

// A band of rings around y: ring r sits at height y(r) with radius rad(r), normals from nrm(r, dir).
template <class Y, class R, class N>
void Band(Builder& b, int rings, Y y, R rad, N nrm, float v0, float v1) {
    uint32_t first = uint32_t(b.v.size());
    for (int r = 0; r <= rings; ++r) {
        // Inclusive on purpose: the last column repeats the first position but has u = 1 instead
        // of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= kSegments; ++s) {
            float a = 2.0f * Mathf::PI * float(s) / kSegments;
            Vector3 dir{std::cos(a), 0.0f, std::sin(a)};
            Vector3 p = dir * rad(r);
            p.y = y(r);
            b.Add(p, nrm(r, dir), {float(s) / kSegments, v0 + (v1 - v0) * float(r) / float(rings)});
        }
    }
    const uint32_t row = kSegments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < kSegments; ++s) {
            // A row holds 25 vertices, so in a band that starts at index 0 the quad r = 1, s = 2
            // uses 27, 28, 53 and 52.
            uint32_t a = first + uint32_t(r) * row + uint32_t(s);
            b.QuadTri(a, a + 1, a + row + 1, a + row);
        }
}

// The fan is built alike for both facings; Tri reads nrm and turns the triangles to match.
void Disc(Builder& b, float y, float radius, Vector3 nrm) {
    uint32_t centre = b.Add({0, y, 0}, nrm, {0.5f, 0.5f});
    uint32_t first = uint32_t(b.v.size());
    for (int s = 0; s <= kSegments; ++s) {
        float a = 2.0f * Mathf::PI * float(s) / kSegments;
        b.Add({std::cos(a) * radius, y, std::sin(a) * radius}, nrm,
              {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
    }
    for (int s = 0; s < kSegments; ++s)
        b.Tri(centre, first + uint32_t(s), first + uint32_t(s) + 1);
}

// Half a sphere of radius 0.5 around (0, cy, 0); up selects the top or the bottom half.
void Cap(Builder& b, float cy, bool up, float v0, float v1) {
    const int rings = kRings / 2;
    auto angle = [&](int r) {
        // Rises with r for both halves, so v grows with y. With 8 rings, r = 4 gives 45 degrees
        // for the top half and -45 for the bottom; r = 8 gives 90 and 0.
        return (up ? 1.0f : -1.0f) * 0.5f * Mathf::PI * float(up ? r : rings - r) / rings;
    };
    Band(
        b, rings, [&](int r) { return cy + 0.5f * std::sin(angle(r)); },
        [&](int r) { return 0.5f * std::cos(angle(r)); },
        [&](int r, Vector3 dir) { return dir * std::cos(angle(r)) + Vec3::up * std::sin(angle(r)); }, v0, v1);
}

std::unique_ptr<Mesh> Build(PrimitiveType type) {
    Builder b;
    const char* name = "Cube";
    switch (type) {
    case PrimitiveType::Cube:
        Cube(b);
        break;
    case PrimitiveType::Sphere: {
        name = "Sphere";
        auto lat = [](int r) { return Mathf::PI * (float(r) / kRings - 0.5f); };
        Band(
            b, kRings, [&](int r) { return 0.5f * std::sin(lat(r)); },
            [&](int r) { return 0.5f * std::cos(lat(r)); },
            [&](int r, Vector3 dir) { return dir * std::cos(lat(r)) + Vec3::up * std::sin(lat(r)); }, 0.0f,
            1.0f);
        break;
    }
    case PrimitiveType::Cylinder:
        name = "Cylinder";
        Band(
            b, 1, [](int r) { return r == 0 ? -1.0f : 1.0f; }, [](int) { return 0.5f; },
            [](int, Vector3 dir) { return dir; }, 0.0f, 1.0f);
        Disc(b, 1.0f, 0.5f, Vec3::up);
        Disc(b, -1.0f, 0.5f, Vec3::down);
        break;
    case PrimitiveType::Capsule:
        name = "Capsule";
        // Three pieces stacked from y = -1 to 1, with v split at 0.25 and 0.75. Where they meet,
        // the normals on both sides are horizontal, so the shading shows no edge.
        Cap(b, -0.5f, false, 0.0f, 0.25f);
        Band(
            b, 1, [](int r) { return r == 0 ? -0.5f : 0.5f; }, [](int) { return 0.5f; },
            [](int, Vector3 dir) { return dir; }, 0.25f, 0.75f);
        Cap(b, 0.5f, true, 0.75f, 1.0f);
        break;
    case PrimitiveType::Plane: {
        name = "Plane";
        const int cells = 10;
        // Vertex 0 lies at (5, 0, 5) with texture coordinates (1, 1); x and z fall from there, and
        // row z begins at index z * 11.
        for (int z = 0; z <= cells; ++z)
            for (int x = 0; x <= cells; ++x)
                b.Add({5.0f - float(x), 0.0f, 5.0f - float(z)}, Vec3::up,
                      {1.0f - float(x) / cells, 1.0f - float(z) / cells});
        for (int z = 0; z < cells; ++z)
            for (int x = 0; x < cells; ++x) {
                uint32_t a = uint32_t(z * (cells + 1) + x);
                b.QuadTri(a, a + 1, a + cells + 2, a + cells + 1);
            }
        break;
    }
    case PrimitiveType::Quad: {
        name = "Quad";
        uint32_t a = b.Add({-0.5f, -0.5f, 0}, Vec3::back, {0, 0});
        uint32_t c = b.Add({0.5f, -0.5f, 0}, Vec3::back, {1, 0});
        uint32_t d = b.Add({0.5f, 0.5f, 0}, Vec3::back, {1, 1});
        uint32_t e = b.Add({-0.5f, 0.5f, 0}, Vec3::back, {0, 1});
        b.QuadTri(a, c, d, e);
        break;
    }
    }
    return b.Make(name);
}

// Stops at the first missing or unreadable number. Anything after the requested count is ignored,
// such as a fourth value on a vertex line.
bool ParseFloats(std::istringstream& in, float* out, int count) {
    for (int i = 0; i < count; ++i)
        if (!(in >> out[i])) return false;
    return true;
}

// One OBJ index (1-based, or negative from the end) resolved against `count` items; -1 when absent or bad.
int ResolveIndex(std::string_view token, size_t count, bool* bad) {
    if (token.empty()) return -1;
    long value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || end != token.data() + token.size() || value == 0) {
        *bad = true;
        return -1;
    }
    // With 5 items, 5 and -1 both give 4, while 6 gives 5 and -6 gives -1, which are refused
    // below. The count covers only items read so far, so a face cannot refer to later lines.
    long resolved = value > 0 ? value - 1 : long(count) + value;
    if (resolved < 0 || resolved >= long(count)) {
        *bad = true;
        return -1;
    }
    return int(resolved);
}

} // namespace

Mesh::Mesh(std::string name)
    : Object(std::move(name)) {}

Mesh* Mesh::Primitive(PrimitiveType type) {
    static std::array<std::unique_ptr<Mesh>, 6> cache;
    // Slots are indexed by the enum value, so the array size has to grow along with PrimitiveType.
    auto& slot = cache[size_t(type)];
    if (!slot) slot = Build(type);
    return slot.get();
}

std::unique_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) { return Build(type); }

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    _vertices = std::move(vertices);
    RecalculateBounds();
    Touch();
}
void Mesh::SetNormals(std::vector<Vector3> normals) {
    _normals = std::move(normals);
    Touch();
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
    _uv = std::move(uv);
    Touch();
}
void Mesh::SetColors(std::vector<Color> colors) {
    _colors = std::move(colors);
    Touch();
}

void Mesh::SetSubMeshCount(int count) {
    // A negative count becomes 0. Shrinking drops the last submeshes with their triangles; growing
    // adds empty ones.
    _submeshes.resize(size_t(std::max(count, 0)));
    Touch();
}

const std::vector<uint32_t>& Mesh::Triangles(int submesh) const {
    // Returned for a submesh out of range, so the reference is valid for any argument.
    static const std::vector<uint32_t> none;
    return submesh >= 0 && submesh < int(_submeshes.size()) ? _submeshes[size_t(submesh)] : none;
}

bool Mesh::SetTriangles(std::vector<uint32_t> indices, int submesh) {
    // All checks come before the first change, so a refused call leaves the triangles and the
    // version as they were. An empty list is accepted.
    if (submesh < 0 || indices.size() % 3 != 0) {
        Log::Error("Mesh " + GetName() +
                   ": triangles need a submesh index of 0 or more and three indices each");
        return false;
    }
    for (uint32_t i : indices)
        if (i >= _vertices.size()) {
            Log::Error("Mesh " + GetName() +
                       ": a triangle index is past the last vertex; set the vertices first");
            return false;
        }
    // Setting submesh 2 on a mesh that has none also creates 0 and 1, both empty.
    if (submesh >= int(_submeshes.size())) _submeshes.resize(size_t(submesh) + 1);
    _submeshes[size_t(submesh)] = std::move(indices);
    Touch();
    return true;
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(_vertices.size(), Vector3{0, 0, 0});
    for (const auto& tris : _submeshes)
        for (size_t i = 0; i + 2 < tris.size(); i += 3) {
            const Vector3 &a = _vertices[tris[i]], &b = _vertices[tris[i + 1]], &c = _vertices[tris[i + 2]];
            // The length of the cross product is twice the triangle's area, so larger triangles
            // weigh more in a shared vertex normal. Vertices at one position but with different
            // indices are not blended.
            Vector3 face = glm::cross(b - a, c - a);
            for (int k = 0; k < 3; ++k)
                n[tris[i + size_t(k)]] += face;
        }
    for (Vector3& v : n)
        v = Vec3::Normalized(v);
    _normals = std::move(n);
    Touch();
}

// Does not raise the version itself; SetVertices does that after calling it.
void Mesh::RecalculateBounds() {
    if (_vertices.empty()) {
        _bounds = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box: x values of 2 and 5 give 2 to
    // 5, not 0 to 5.
    Vector3 lo = _vertices[0], hi = _vertices[0];
    for (const Vector3& v : _vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    _bounds.SetMinMax(lo, hi);
}

void Mesh::Clear() {
    _vertices.clear();
    _normals.clear();
    _uv.clear();
    _colors.clear();
    _submeshes.clear();
    _bounds = Bounds();
    Touch();
}

void Mesh::Assign(MeshStreams streams) {
    // Drops every old submesh, as SetTriangles replaces only the first. If the new triangles are
    // refused, the mesh keeps its new vertices but has no submesh.
    Clear();
    SetVertices(std::move(streams.vertices));
    SetNormals(std::move(streams.normals));
    SetUVs(std::move(streams.uv));
    SetColors(std::move(streams.colors));
    SetTriangles(std::move(streams.triangles));
}

std::unique_ptr<Mesh> Mesh::LoadObj(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        Log::Error("Cannot open mesh file " + path);
        return nullptr;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    // ParseObj only fills the error text; logging it is left to this caller.
    auto mesh = ParseObj(text.str(), path, &error);
    if (!mesh) Log::Error(error);
    return mesh;
}

std::unique_ptr<Mesh> Mesh::ParseObj(const std::string& text, const std::string& source, std::string* error) {
    std::vector<Vector3> positions, normals;
    std::vector<Vector2> uvs;
    std::vector<Vector3> outV, outN;
    std::vector<Vector2> outUV;
    std::vector<std::vector<uint32_t>> submeshes(1);
    // Maps a position, texture and normal index to one output vertex across the whole file. A cube
    // with 8 positions and one normal per face becomes 24 vertices, because each position occurs
    // with three normals.
    std::map<std::tuple<int, int, int>, uint32_t> seen;
    bool missingNormals = false;

    auto fail = [&](int line, const std::string& what) {
        if (error) *error = source + ":" + std::to_string(line) + ": " + what;
        return nullptr;
    };

    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream in(raw);
        std::string kind;
        if (!(in >> kind) || kind[0] == '#') continue;
        float f[3] = {0, 0, 0};
        if (kind == "v") {
            if (!ParseFloats(in, f, 3)) return fail(lineNo, "a vertex needs three numbers");
            // Negating x changes the handedness: (1, 2, 3) is stored as (-1, 2, 3). Normals are
            // mirrored too, so they still fit the surface.
            positions.push_back({-f[0], f[1], f[2]});
        } else if (kind == "vn") {
            if (!ParseFloats(in, f, 3)) return fail(lineNo, "a normal needs three numbers");
            normals.push_back({-f[0], f[1], f[2]});
        } else if (kind == "vt") {
            if (!ParseFloats(in, f, 2)) return fail(lineNo, "a texture coordinate needs two numbers");
            uvs.push_back({f[0], f[1]});
        } else if (kind == "usemtl") {
            // Opens a submesh only when the current one has triangles, so a usemtl before the
            // first face, or two in a row, leaves no gap. The material name is not read; coming
            // back to an earlier material starts another submesh.
            if (!submeshes.back().empty()) submeshes.emplace_back();
        } else if (kind == "f") {
            std::vector<uint32_t> corners;
            std::string token;
            while (in >> token) {
                std::string_view t(token);
                // For 7/2/5 the slashes sit at 1 and 3, which yields 7, 2 and 5. For 7//5 the
                // middle piece is empty and resolves to -1 without being an error.
                size_t s1 = t.find('/');
                size_t s2 = s1 == std::string_view::npos ? s1 : t.find('/', s1 + 1);
                bool bad = false;
                int pi = ResolveIndex(t.substr(0, s1), positions.size(), &bad);
                int ti = s1 == std::string_view::npos
                             ? -1
                             : ResolveIndex(t.substr(s1 + 1, s2 == std::string_view::npos ? s2 : s2 - s1 - 1),
                                            uvs.size(), &bad);
                int ni =
                    s2 == std::string_view::npos ? -1 : ResolveIndex(t.substr(s2 + 1), normals.size(), &bad);
                if (bad || pi < 0)
                    return fail(lineNo, "face corner '" + token + "' names no existing vertex");
                auto key = std::make_tuple(pi, ti, ni);
                auto it = seen.find(key);
                if (it == seen.end()) {
                    // The three output arrays grow together so that one index serves them all;
                    // absent parts are filled with zeros.
                    it = seen.emplace(key, uint32_t(outV.size())).first;
                    outV.push_back(positions[size_t(pi)]);
                    outUV.push_back(ti >= 0 ? uvs[size_t(ti)] : Vector2{0, 0});
                    outN.push_back(ni >= 0 ? normals[size_t(ni)] : Vector3{0, 0, 0});
                    missingNormals |= ni < 0;
                }
                corners.push_back(it->second);
            }
            // A face of n corners gives n - 2 triangles that share corner 0: four corners yield
            // (0, 2, 1) and (0, 3, 2).
            if (corners.size() < 3) return fail(lineNo, "a face needs at least three corners");
            // Mirroring x flips the winding, so each fan triangle is reversed.
            for (size_t i = 1; i + 1 < corners.size(); ++i)
                submeshes.back().insert(submeshes.back().end(), {corners[0], corners[i + 1], corners[i]});
        }
    }
    // A usemtl with no faces after it leaves an empty submesh at the end.
    if (submeshes.back().empty() && submeshes.size() > 1) submeshes.pop_back();
    if (outV.empty() || submeshes[0].empty()) return fail(lineNo, "the file holds no faces");

    auto mesh = std::make_unique<Mesh>(source);
    mesh->SetVertices(std::move(outV));
    mesh->SetUVs(std::move(outUV));
    for (size_t i = 0; i < submeshes.size(); ++i)
        mesh->SetTriangles(std::move(submeshes[i]), int(i));
    // One corner without a normal is enough to have all normals computed, replacing those from the
    // file. This has to follow SetTriangles, whose indices it reads.
    if (missingNormals)
        mesh->RecalculateNormals();
    else
        mesh->SetNormals(std::move(outN));
    return mesh;
}

} // namespace eng
