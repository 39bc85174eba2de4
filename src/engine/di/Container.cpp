/*
 * Creates, wires and runs a world's services. Bindings sit in a list whose order drives
 * initialising, ticking and, reversed, disposal, while a separate table maps a type to its binding
 * and a pointer cast. Resolve and Inject both go through that table and then Instance, which
 * creates a service on first need. InitializeServices must have run before a service is ticked or
 * disposed; Inject triggers it when it has not.
 */
#include "engine/di/Container.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Reflection.h"
#include "engine/di/ProjectContext.h"

namespace eng {

Container& Container::Of(World& world) {
    if (auto* c = world.GetModule<Container>()) return *c;
    return *world.AddModule<Container>(world);
}

Container* Container::Find(World& world) { return world.GetModule<Container>(); }

Container::Container(World& world)
    : WorldModule(ModuleRank::Services)
    , _world(world) {}

// Two passes, so that a Dispose can still reach the other services: memory is released after the
// last Dispose has run. A service created but never initialised gets no Dispose, though it is
// still released. Bound instances have nothing in owned, so the reset leaves them alone.
Container::~Container() {
    // The world's objects are gone by now (modules go last), so nothing uses a disposed service.
    for (auto it = _bindings.rbegin(); it != _bindings.rend(); ++it) {
        Binding& b = **it;
        if (b.initialized && b.dispose) Log::Guarded([&] { b.dispose(b.instance); });
    }
    for (auto it = _bindings.rbegin(); it != _bindings.rend(); ++it)
        (*it)->owned.reset();
}

std::string Container::ServiceName(std::type_index type) { return ReadableTypeName(type); }

void Container::AddLookup(std::type_index type, Binding& binding, void* (*cast)(void*)) {
    if (_lookup.count(type))
        Log::Warning("Container: " + ServiceName(type) + " is bound twice; the later binding wins");
    // Replaces just the lookup. An earlier binding of the same type stays in the list, so it is
    // still created, initialised and ticked.
    _lookup[type] = {&binding, cast};
}

void* Container::Instance(Binding& b) {
    if (b.instance) return b.instance;
    // Reached when A's constructor resolves B and B's constructor resolves A: A is still marked as
    // creating and has no instance yet.
    if (b.creating) throw std::logic_error("Container: circular dependency while creating " + b.name);
    b.creating = true;
    try {
        b.owned = b.create(*this);
    } catch (...) {
        // Cleared so that a later request tries again instead of reporting a false cycle.
        b.creating = false;
        throw;
    }
    b.creating = false;
    b.instance = b.owned.get();
    return b.instance;
}

void* Container::Resolve(std::type_index type) {
    auto it = _lookup.find(type);
    if (it == _lookup.end()) {
        Log::Error("Container: no service is bound as " + ServiceName(type));
        return nullptr;
    }
    // The cast turns the stored pointer into one of the requested type; with several base classes
    // the two addresses can differ. An exception from the service's constructor passes through to
    // the caller.
    return it->second.cast(Instance(*it->second.binding));
}

void Container::InstallProjectContext() {
    auto& assets = AssetDatabase::Of(_world);
    std::string text, error;
    // Read just to learn whether the file exists; the text itself is not used, and the asset is
    // loaded separately below.
    if (!assets.ReadFile("resources/ProjectContext.json", text, error)) return; // a game without services
    auto* context = assets.LoadResource<ProjectContext>("ProjectContext");
    if (!context) return;
    for (const auto& ref : context->installers) {
        // A null reference fails this cast as well and is logged as 'null'; the remaining
        // installers still run.
        auto* installer = dynamic_cast<Installer*>(ref.Get());
        if (!installer) {
            Log::Error("ProjectContext: '" + (ref ? ref->GetName() : std::string("null")) +
                       "' is not an installer");
            continue;
        }
        Install(*installer);
    }
}

void Container::InitializeServices() {
    // An Initialize may add a component, whose injection calls back here. That inner call returns
    // at once and the injection goes on with the services as they are.
    if (_initializing) return;
    _initializing = true;
    // Created first, all of them, so an Initialize may use any service; then initialised in binding order.
    for (size_t i = 0; i < _bindings.size(); ++i)
        Log::Guarded([&] { Instance(*_bindings[i]); });
    for (size_t i = 0; i < _bindings.size(); ++i) {
        Binding& b = *_bindings[i];
        // Skips services done by an earlier call and those that could not be created, which get
        // another try on the next call. A service bound by an Initialize during this loop has no
        // instance unless something resolved it, so it also waits for the next call.
        if (b.initialized || !b.instance) continue;
        // Marked before the call, so an Initialize that fails is not run a second time.
        b.initialized = true;
        if (b.initialize) Log::Guarded([&] { b.initialize(b.instance); });
    }
    bool first = !_initializedOnce;
    _initializedOnce = true;
    _initializing = false;
    // Objects that were there before the container started get their services now.
    if (first)
        for (GameObject* go : _world.ObjectsInHierarchyOrder(true))
            for (size_t i = 0; i < go->Components().size(); ++i)
                Inject(go->Components()[i].get());
}

void Container::Inject(Component* component) {
    const TypeInfo* type = TypeRegistry::Instance().Of(*component);
    // Leaves before starting the services, so components without injected fields do not cause them
    // to be created.
    if (!type || type->InjectedFields().empty()) return;
    if (!_initializedOnce) InitializeServices();
    for (const FieldInfo* f : type->InjectedFields()) {
        auto it = _lookup.find(f->serviceType);
        if (it == _lookup.end()) {
            Log::Error("Container: no service is bound as " + ServiceName(f->serviceType) + " for " +
                       type->name + "." + f->name + " on '" + component->GetGameObject()->GetName() + "'");
            continue;
        }
        void* service = nullptr;
        Log::Guarded([&] { service = it->second.cast(Instance(*it->second.binding)); });
        if (service) f->assignService(f->Address(static_cast<Object*>(component)), service);
    }
}

// Parents are injected before their children, and a null object is ignored.
void Container::InjectGameObject(GameObject* go, bool children) {
    if (!go) return;
    for (size_t i = 0; i < go->Components().size(); ++i)
        Inject(go->Components()[i].get());
    if (!children) return;
    for (Transform* c : go->GetTransform()->Children())
        InjectGameObject(c->GetGameObject(), true);
}

void Container::OnComponentAdded(Component* component) { Inject(component); }

void Container::OnLateTick() {
    for (size_t i = 0; i < _bindings.size(); ++i) {
        Binding& b = *_bindings[i];
        // A service bound after the last InitializeServices call is not ticked until that runs
        // again.
        if (b.initialized && b.tick) Log::Guarded([&] { b.tick(b.instance); });
    }
}

} // namespace eng
