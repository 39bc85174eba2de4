#pragma once
// ExecuteEvents: sends an event to the enabled components of an object that
// implement a handler interface, or to the first object up the hierarchy
// that has one. A handler that throws is logged; the others still run.

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace eng {

class ExecuteEvents {
public:
    // True when an enabled component of go implements H.
    template <class H>
    static bool CanHandle(const GameObject* go) {
        if (!go || !go->ActiveInHierarchy()) return false;
        for (const auto& c : go->Components())
            if (c->IsActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
        return false;
    }

    // Calls fn on every enabled H of go; true when there was one.
    template <class H, class E>
    static bool Execute(GameObject* go, E& data, void (H::*fn)(E&)) {
        if (!CanHandle<H>(go)) return false;
        // Handlers may add, remove or destroy components: work on a snapshot.
        std::vector<Ref<Component>> targets;
        for (const auto& c : go->Components())
            if (dynamic_cast<H*>(c.get())) targets.emplace_back(c.get());
        for (auto& ref : targets) {
            Component* c = ref.Get();
            if (!c || !c->IsActiveAndEnabled()) continue;
            try {
                (dynamic_cast<H*>(c)->*fn)(data);
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
        return true;
    }

    // The first object from go upwards that handles H, or nullptr.
    template <class H>
    static GameObject* GetEventHandler(GameObject* go) {
        for (Transform* t = go ? go->GetTransform() : nullptr; t; t = t->GetParent())
            if (CanHandle<H>(t->GetGameObject())) return t->GetGameObject();
        return nullptr;
    }

    // Sends to the first object from root upwards that handles H; returns it (or nullptr).
    template <class H, class E>
    static GameObject* ExecuteHierarchy(GameObject* root, E& data, void (H::*fn)(E&)) {
        GameObject* target = GetEventHandler<H>(root);
        if (target) Execute<H>(target, data, fn);
        return target;
    }
};

} // namespace eng
