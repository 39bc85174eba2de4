/*
 * Fills the current world with a repeatable scene: the seed is fixed and positions and angles
 * follow from loop indices. The objects belong to the world, while the returned vector owns the
 * materials the renderers were given as raw pointers.
 */
#include "support/LitRoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CreatePrimitive.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"

namespace eng::test {

std::vector<std::unique_ptr<Material>> BuildLitRoom() {
    // Seeded before the colours are drawn, so earlier use of the generator does not change them.
    Random::InitState(7);
    auto* cam = GameObject::Create("Main Camera")->AddComponent<Camera>();
    cam->GetTransform()->SetPosition({0, 4, -14});
    cam->GetTransform()->SetEulerAngles({12, 0, 0});
    GameObject::Create("Sun")->AddComponent<Light>()->GetTransform()->SetEulerAngles({50, -30, 0});
    for (int i = 0; i < 4; ++i) {
        auto* lamp = GameObject::Create("Lamp")->AddComponent<Light>();
        lamp->type = LightType::Point;
        lamp->range = 8;
        // The lamps stand at x = -6, -2, 2 and 6.
        lamp->GetTransform()->SetPosition({-6.0f + 4.0f * float(i), 3, 2});
    }
    std::vector<std::unique_ptr<Material>> materials;
    for (int i = 0; i < 8; ++i) {
        materials.push_back(std::make_unique<Material>("Standard"));
        materials.back()->SetColor(Color(Random::Range(0.2f, 1.0f), Random::Range(0.2f, 1.0f), 0.5f));
    }
    const PrimitiveType shapes[] = {PrimitiveType::Cube, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                    PrimitiveType::Capsule};
    for (int i = 0; i < 200; ++i) {
        GameObject* go = CreatePrimitive(shapes[i % 4]);
        // Two layers of five rows of 20: i = 137 is column 17 (x 7.5), row 6 % 5 = 1 (y 1.4),
        // layer 1 (z 3).
        go->GetTransform()->SetPosition(
            {float(i % 20) - 9.5f, float((i / 20) % 5) * 1.4f, float(i / 100) * 3.0f});
        go->GetTransform()->SetEulerAngles({0, float(i * 17), 0});
        go->GetTransform()->SetLocalScale({0.8f, 0.8f, 0.8f});
        // Eight materials over four shapes tie each material to one shape: material 5 goes to i =
        // 5, 13, 21, which are all spheres.
        go->GetComponent<MeshRenderer>()->SetSharedMaterial(materials[size_t(i) % materials.size()].get());
    }
    return materials;
}

} // namespace eng::test
