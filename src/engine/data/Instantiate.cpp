/*
 * Creates copies of prefabs and of live object trees in the world and puts the new root where the
 * caller asked. A prefab is built from its file. A live tree is copied in passes inside one
 * creation batch: first objects and components, with each copy recorded in a CopyContext, then
 * fields, then active states. Both routes end in Place, and InstantiateTemplate picks the route
 * from the template's dynamic type.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"
#include "engine/data/Reflection.h"
#include "engine/data/SceneFile.h"

namespace eng {

namespace {
// Position and rotation are given together or not at all: Place tests position alone and then
// dereferences both. They point at the caller's arguments, so a Placement must not outlive the
// call.
struct Placement {
    Transform* parent = nullptr;
    const Vector3* position = nullptr;
    const Quaternion* rotation = nullptr;
};

// Puts the copy's root where the caller asked; `worldPose` is the pose it keeps without a parent.
void Place(GameObject* root, const Placement& at, const Vector3& worldPosition,
           const Quaternion& worldRotation) {
    root->SetName(root->GetName() + "(Clone)");
    Transform* t = root->GetTransform();
    // Parenting comes before the pose, so that a given position and rotation are set under the
    // final parent. With a parent and no position, the copy keeps the local pose it already has.
    if (at.parent) t->SetParent(at.parent, false);
    if (at.position)
        t->SetPositionAndRotation(*at.position, *at.rotation);
    else if (!at.parent) {
        // Without a parent, local and world pose are the same, so the world pose can be set as the
        // local one.
        t->SetLocalPosition(worldPosition);
        t->SetLocalRotation(worldRotation);
    }
}

GameObject* FromPrefab(const Prefab* prefab, const Placement& at) {
    if (!prefab) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    if (!prefab->Ok()) {
        Log::Error("Cannot instantiate prefab '" + prefab->GetName() + "': it has errors");
        return nullptr;
    }
    World* world = World::Current();
    GameObject* root = nullptr;
    // The root's own local pose is handed to Place, so a prefab made without parent or position
    // stays at the pose stored in its file. A current world is required, as the objects are built
    // into it.
    auto result = prefab->File().Build(*world, [&](SceneFile::BuildResult& r) {
        root = r.roots.front();
        Transform* t = root->GetTransform();
        Place(root, at, t->GetLocalPosition(), t->GetLocalRotation());
    });
    if (!result.Ok()) {
        AssetDatabase::LogErrors(result.errors);
        return nullptr;
    }
    return root;
}

// Lists a parent before its children. FromLive relies on this order to find the copied parent when
// it reaches a child.
void CollectTree(const GameObject* go, std::vector<const GameObject*>& out) {
    out.push_back(go);
    for (Transform* c : go->GetTransform()->Children())
        CollectTree(c->GetGameObject(), out);
}

GameObject* FromLive(const GameObject* original, const Placement& at) {
    if (!original || original->IsDestroyed()) {
        Log::Error("The object you want to instantiate is null.");
        return nullptr;
    }
    World& world = *original->GetWorld();
    std::vector<const GameObject*> sources;
    CollectTree(original, sources);

    // Nothing created in the batch awakes before EndCreation, so the copies have their fields,
    // active state and place by then.
    world.BeginCreation();
    CopyContext ctx;
    struct Pair {
        const Component* from;
        Component* to;
        const TypeInfo* type;
    };
    std::vector<Pair> components;
    std::vector<GameObject*> copies;
    copies.reserve(sources.size());
    for (const GameObject* src : sources) {
        GameObject* go = world.CreateGameObject(src->GetName());
        go->SetTag(src->GetTag());
        go->SetLayer(src->GetLayer());
        const Transform* st = src->GetTransform();
        Transform* t = go->GetTransform();
        t->SetLocalPosition(st->GetLocalPosition());
        t->SetLocalRotation(st->GetLocalRotation());
        t->SetLocalScale(st->GetLocalScale());
        // The source's parent has already been copied and mapped. The root is left out because its
        // parent lies outside the tree, and Place settles where it goes.
        if (src != original)
            t->SetParent(
                static_cast<GameObject*>(ctx.Remap(st->GetParent()->GetGameObject()))->GetTransform(), false);
        ctx.Map(src, go);
        ctx.Map(st, t);
        for (const auto& c : src->Components()) {
            // CreateGameObject already made the copy's transform, and its pose and mapping were
            // handled above.
            if (c.get() == st) continue;
            const TypeInfo* type = TypeRegistry::Instance().Of(*c);
            // A skipped component is not mapped, so copied references to it keep pointing at the
            // original.
            if (!type || !type->create) {
                Log::Error("Instantiate: the " + ReadableTypeName(typeid(*c)) + " component of '" +
                           src->GetName() + "' is not a registered type and is not copied");
                continue;
            }
            Component* copy =
                go->AddComponent(std::unique_ptr<Component>(static_cast<Component*>(type->create())));
            copy->SetEnabled(c->IsEnabled());
            ctx.Map(c.get(), copy);
            components.push_back({c.get(), copy, type});
        }
        copies.push_back(go);
    }
    // A separate pass, because a field may refer to an object or component that comes later in the
    // tree; by now the map is complete. The casts to Object matter, since field addresses are
    // computed from that base.
    for (const Pair& p : components)
        CopyFields(*p.type, static_cast<Object*>(p.to), static_cast<const Object*>(p.from), ctx);
    // sources and copies were filled in step, so equal indices belong together.
    for (size_t i = 0; i < sources.size(); ++i)
        if (!sources[i]->ActiveSelf()) copies[i]->SetActive(false);
    const Transform* ot = original->GetTransform();
    Place(copies.front(), at, ot->GetPosition(), ot->GetRotation());
    world.EndCreation();
    return copies.front();
}
} // namespace

GameObject* Instantiate(const Prefab* prefab, Transform* parent) { return FromPrefab(prefab, {parent}); }

GameObject* Instantiate(const Prefab* prefab, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    // The addresses of the reference parameters stay valid for the length of this call, which is
    // as long as the Placement is used.
    return FromPrefab(prefab, {parent, &position, &rotation});
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    return FromLive(original, {parent});
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromLive(original, {parent, &position, &rotation});
}

namespace {
GameObject* NotATemplate(const Object* templ) {
    Log::Error("Instantiate: '" + (templ ? templ->GetName() : std::string("none")) +
               "' is neither a prefab nor an object; nothing to copy");
    return nullptr;
}
} // namespace

// A null template fails both casts and ends in NotATemplate, which logs it as 'none' and returns
// null.
GameObject* InstantiateTemplate(const Object* templ, Transform* parent) {
    if (auto* file = dynamic_cast<const Prefab*>(templ)) return Instantiate(file, parent);
    if (auto* live = dynamic_cast<const GameObject*>(templ)) return Instantiate(live, parent);
    return NotATemplate(templ);
}

GameObject* InstantiateTemplate(const Object* templ, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
    if (auto* file = dynamic_cast<const Prefab*>(templ)) return Instantiate(file, position, rotation, parent);
    if (auto* live = dynamic_cast<const GameObject*>(templ))
        return Instantiate(live, position, rotation, parent);
    return NotATemplate(templ);
}

namespace instantiate_detail {
// Compares exact classes, so a derived component does not count as its base. If the original is
// the second of its class, nth is 1: the first match in the copy lowers it to 0 and the second is
// returned. Null means the copy has too few.
Component* MatchingComponent(const Component* original, GameObject* copy) {
    // The n-th component of the same class on the object.
    int nth = 0;
    for (const auto& c : original->GetGameObject()->Components()) {
        if (c.get() == original) break;
        if (typeid(*c) == typeid(*original)) ++nth;
    }
    for (const auto& c : copy->Components())
        if (typeid(*c) == typeid(*original) && nth-- == 0) return c.get();
    return nullptr;
}
} // namespace instantiate_detail

} // namespace eng
