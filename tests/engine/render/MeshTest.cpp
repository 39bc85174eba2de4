/*
 * Checks mesh geometry from three sources: built-in shapes, OBJ text and arrays set by hand. The
 * common rule is the winding: a triangle's corners run clockwise seen from the front in
 * left-handed space, so the cross product of its edges points the same way as its normals. Bad
 * input must leave a mesh unchanged or give none at all.
 */
#include <gtest/gtest.h>
#include <string>

#include "engine/render/Mesh.h"
#include "support/TestWorld.h"

using namespace eng;

TEST(Mesh, PrimitivesHaveTheirSizeAndFaceOutwards) {
    struct Case {
        PrimitiveType type;
        Vector3 size;
    } cases[] = {
        {PrimitiveType::Cube, {1, 1, 1}},     {PrimitiveType::Sphere, {1, 1, 1}},
        {PrimitiveType::Cylinder, {1, 2, 1}}, {PrimitiveType::Capsule, {1, 2, 1}},
        {PrimitiveType::Plane, {10, 0, 10}},  {PrimitiveType::Quad, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        auto mesh = Mesh::Primitive(c.type);
        SCOPED_TRACE(mesh->GetName());
        Vector3 size = mesh->GetBounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        // The centre must lie at the origin, and the outward test below relies on that when it
        // uses a vertex position as its direction from the centre.
        EXPECT_NEAR(glm::length(mesh->GetBounds().center), 0.0f, 1e-4f);
        const auto& v = mesh->Vertices();
        const auto& n = mesh->Normals();
        ASSERT_EQ(n.size(), v.size());
        ASSERT_EQ(mesh->UVs().size(), v.size());
        const auto& t = mesh->Triangles();
        ASSERT_FALSE(t.empty());
        // Counts triangles with a real area. Without it a mesh made up of slivers would skip all
        // the checks and pass; the quad with its two triangles is the smallest that does.
        int faces = 0;
        for (size_t i = 0; i < t.size(); i += 3) {
            // The length of this product is twice the triangle's area, so a value near zero means
            // the corners coincide or lie on a line and there is no direction to test.
            Vector3 face = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            if (glm::length(face) < 1e-7f) continue; // a sliver at a pole
            ++faces;
            // Clockwise from the front: the face normal agrees with the vertex normals.
            EXPECT_GT(glm::dot(face, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]), 0.0f) << "triangle " << i / 3;
        }
        EXPECT_GT(faces, 1);
        // Closed shapes: every normal points away from the centre.
        if (c.type != PrimitiveType::Plane && c.type != PrimitiveType::Quad) {
            // Zero is allowed, as a normal may be at right angles to the line from the centre.
            // Flat shapes are left out, since their vertices lie in one plane with the centre.
            for (size_t i = 0; i < v.size(); ++i)
                EXPECT_GE(glm::dot(n[i], v[i]), 0.0f);
        }
    }
    // Compares pointers: Primitive returns one shared mesh per shape, while CreatePrimitive makes
    // a separate one that can be changed without affecting the others.
    EXPECT_EQ(Mesh::Primitive(PrimitiveType::Cube), Mesh::Primitive(PrimitiveType::Cube));
    EXPECT_NE(Mesh::CreatePrimitive(PrimitiveType::Cube).get(), Mesh::Primitive(PrimitiveType::Cube));
}

TEST(Mesh, ObjFilesReadIntoLeftHandedSubmeshes) {
    // Negative indices count back from the newest vertex: with four vertices, -4, -2 and -1 mean
    // 1, 3 and 4. One line ends in a carriage return, which must not become part of the material
    // name or break the face after it.
    const std::string text = "# a unit square and a triangle\n"
                             "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n"
                             "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                             "vn 0 0 1\n"
                             "usemtl a\n"
                             "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
                             "usemtl b\r\n"
                             "f -4//1 -2//1 -1//1\n";
    std::string error;
    auto mesh = Mesh::ParseObj(text, "square.obj", &error);
    ASSERT_NE(mesh, nullptr) << error;
    EXPECT_EQ(mesh->SubMeshCount(), 2);
    EXPECT_EQ(mesh->Triangles(0).size(), 6u); // the square as a fan of two
    EXPECT_EQ(mesh->Triangles(1).size(), 3u);
    // OBJ data is right-handed, so x changes sign on reading and the range 0 to 1 becomes -1 to 0.
    EXPECT_EQ(mesh->GetBounds().Min(), Vector3(-1, 0, 0)); // x mirrored
    const auto& v = mesh->Vertices();
    const auto& t = mesh->Triangles(0);
    // Mirroring alone would turn the winding round: (0,0), (-1,0), (-1,1) gives a product along -z
    // against the normal +z. The reader must therefore swap corners as well.
    Vector3 face = glm::cross(v[t[1]] - v[t[0]], v[t[2]] - v[t[0]]);
    EXPECT_GT(glm::dot(face, mesh->Normals()[t[0]]), 0.0f); // still facing its normal
    EXPECT_EQ(mesh->Normals()[t[0]], Vector3(0, 0, 1));

    // Messages give the file and the line number. Indices start at 1, so with two vertices corner
    // 3 does not exist, and a file without faces is reported at its last line.
    struct Bad {
        const char* text;
        const char* error;
    } bad[] = {
        {"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "bad.obj:3: face corner '3' names no existing vertex"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2\n", "bad.obj:4: a face needs at least three corners"},
        {"v 0 0 x\n", "bad.obj:1: a vertex needs three numbers"},
        {"v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1/9 2 3\n", "bad.obj:4: face corner '1/9' names no existing vertex"},
        {"v 0 0 0\n# nothing else\n", "bad.obj:2: the file holds no faces"},
    };
    for (const Bad& b : bad) {
        EXPECT_EQ(Mesh::ParseObj(b.text, "bad.obj", &error), nullptr) << b.text;
        EXPECT_EQ(error, b.error);
    }
}

TEST(Mesh, TrianglesPastTheVerticesAreRefused) {
    test::TestWorld world;
    Mesh m("Strip");
    m.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
    // Three vertices allow the indices 0 to 2, so 3 is out of range. The next call has two
    // indices, which do not make a whole triangle.
    EXPECT_FALSE(m.SetTriangles({0, 1, 3}));
    EXPECT_FALSE(m.SetTriangles({0, 1}));
    EXPECT_EQ(m.SubMeshCount(), 0);
    uint64_t before = m.Version();
    // Filling submesh 1 first also creates an empty submesh 0, hence the count of two. The version
    // must grow so that users of the mesh can notice the change.
    EXPECT_TRUE(m.SetTriangles({0, 2, 1}, 1));
    EXPECT_EQ(m.SubMeshCount(), 2);
    EXPECT_GT(m.Version(), before);
    // Clockwise as seen from -z, so it faces a camera standing there.
    m.RecalculateNormals();
    // The edges from vertex 0 are (0,1,0) and (1,0,0), and their cross product is (0,0,-1).
    EXPECT_EQ(m.Normals()[0], Vector3(0, 0, -1));
}
