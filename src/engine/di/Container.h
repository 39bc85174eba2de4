#pragma once
// The dependency-injection container of a world: project-wide services as
// single shared instances.
//
// - Bind<T>() binds a service the container creates (with a constructor taking
//   Container&, to resolve what it needs, or else its default constructor)
//   under its own type; .As<I>() adds each interface it is found under.
//   BindInstance(obj) binds an object made elsewhere (settings records), not owned.
// - Lifecycle members are found by name: `void Initialize()` runs once per
//   service in binding order (InitializeServices(), which also runs before the
//   first injection); `void Tick()` every frame after LateUpdate (phase 8), in
//   binding order; `void Dispose()` when the world ends, after its objects are
//   gone, in reverse binding order.
// - Components declare injected pointer fields with ENG_INJECT. Every component
//   added to the world gets them before its Awake, on inactive objects too, and
//   so does everything built from scene files or by Instantiate. A field whose
//   service is not bound stays null, with an error in the log.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/WorldModule.h"
#include "engine/di/Installer.h"

namespace eng {

class Component;
class GameObject;
class World;

class Container : public WorldModule {
    struct Binding;

public:
    // Names further types a binding is found under.
    template <class T>
    class BindingBuilder {
    public:
        template <class I>
        BindingBuilder& As() {
            static_assert(std::is_base_of_v<I, T>, "As<I>: the service does not implement I");
            _container.AddLookup(typeid(I), _binding,
                                 [](void* t) -> void* { return static_cast<I*>(static_cast<T*>(t)); });
            return *this;
        }

    private:
        friend class Container;
        BindingBuilder(Container& c, Binding& b)
            : _container(c)
            , _binding(b) {}
        Container& _container;
        Binding& _binding;
    };

    // The container of a world (added on first use), or nullptr when it has none.
    static Container& Of(World& world);
    static Container* Find(World& world);

    explicit Container(World& world);
    ~Container() override;

    // Binding
    template <class T>
    BindingBuilder<T> Bind() {
        static_assert(std::is_default_constructible_v<T> || std::is_constructible_v<T, Container&>,
                      "Bind<T>: T needs a default constructor or one taking Container&");
        Binding& b = AddBinding<T>();
        b.create = [](Container& c) -> std::shared_ptr<void> {
            if constexpr (std::is_constructible_v<T, Container&>)
                return std::make_shared<T>(c);
            else
                return std::make_shared<T>();
        };
        return {*this, b};
    }
    // Binds an object made elsewhere; the container does not own it.
    template <class T>
    BindingBuilder<T> BindInstance(T& instance) {
        Binding& b = AddBinding<T>();
        b.instance = &instance;
        return {*this, b};
    }
    void Install(Installer& installer) { installer.InstallBindings(*this); }
    // Runs the installers listed by the resource "ProjectContext" (resources/ProjectContext.json, a
    // ProjectContext asset), when there is one.
    void InstallProjectContext();

    // Resolving
    // The service bound under T (created when first needed), or nullptr with an error when none is.
    template <class T>
    T* Resolve() {
        return static_cast<T*>(Resolve(std::type_index(typeid(T))));
    }
    template <class T>
    bool HasBinding() const {
        return _lookup.count(std::type_index(typeid(T))) != 0;
    }
    void* Resolve(std::type_index type);

    // Lifecycle and injection
    // Creates every service and runs Initialize in binding order (once; later bindings on a later call).
    void InitializeServices();
    // Fills a component's injected fields.
    void Inject(Component* component);
    // Every component of an object and, with `children`, of its descendants.
    void InjectGameObject(GameObject* go, bool children = true);

    void OnComponentAdded(Component* component) override;
    void OnLateTick() override;

private:
    struct Binding {
        std::string name;
        std::function<std::shared_ptr<void>(Container&)> create; // null for instances
        std::shared_ptr<void> owned;
        void* instance = nullptr;
        void (*initialize)(void*) = nullptr;
        void (*tick)(void*) = nullptr;
        void (*dispose)(void*) = nullptr;
        bool creating = false;
        bool initialized = false;
    };
    struct Lookup {
        Binding* binding;
        void* (*cast)(void*);
    };

    template <class T>
    Binding& AddBinding() {
        auto b = std::make_unique<Binding>();
        b->name = ServiceName(typeid(T));
        if constexpr (requires(T & t) { t.Initialize(); })
            b->initialize = [](void* p) { static_cast<T*>(p)->Initialize(); };
        if constexpr (requires(T & t) { t.Tick(); }) b->tick = [](void* p) { static_cast<T*>(p)->Tick(); };
        if constexpr (requires(T & t) { t.Dispose(); })
            b->dispose = [](void* p) { static_cast<T*>(p)->Dispose(); };
        Binding& ref = *b;
        _bindings.push_back(std::move(b));
        AddLookup(typeid(T), ref, [](void* t) { return t; });
        return ref;
    }
    void AddLookup(std::type_index type, Binding& binding, void* (*cast)(void*));
    void* Instance(Binding& b);
    static std::string ServiceName(std::type_index type);

    World& _world;
    std::vector<std::unique_ptr<Binding>> _bindings;
    std::unordered_map<std::type_index, Lookup> _lookup;
    bool _initializing = false;
    bool _initializedOnce = false;
};

} // namespace eng
