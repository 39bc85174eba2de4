/*
 * Drives a service container through a test world and reads back an ordered text log to prove when
 * services are created, initialised, ticked and disposed, and when components get their service
 * pointers. Services and components append to one shared log as they are called, and the tests
 * compare it whole, so a changed order fails as surely as a missing call. Where teardown matters,
 * the world lives in an inner scope and the log is compared after that scope has closed.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Instantiate.h"
#include "engine/data/Reflection.h"
#include "engine/di/Container.h"
#include "support/TestWorld.h"

namespace {

// The static outlives a single test, so entries stay until cleared; a test that did not clear
// first would also see those of the test before it.
std::vector<std::string>& Trace() {
    static std::vector<std::string> trace;
    return trace;
}

struct IScore {
    virtual ~IScore() = default;
    virtual int Score() const = 0;
};

class Events {
public:
    int ticks = 0;
    void Initialize() { Trace().push_back("Initialize Events"); }
    void Tick() { ++ticks; }
    void Dispose() { Trace().push_back("Dispose Events"); }
};

class Saves;

// Asks for a service bound after it: created early, initialised in its turn.
class Money {
public:
    explicit Money(eng::Container& c);
    // Defined below Saves, because it reads a member of Saves and needs the complete type.
    void Initialize();
    void Dispose() { Trace().push_back("Dispose Money"); }
    Saves* saves;
};

class Saves : public IScore {
public:
    explicit Saves(eng::Container& c)
        : events(c.Resolve<Events>()) {
        Trace().push_back("Create Saves");
    }
    // The flag is set here and not in the constructor, so Money can tell a service that merely
    // exists from one that has had its turn.
    void Initialize() { initialized = true, Trace().push_back("Initialize Saves"); }
    void Dispose() { Trace().push_back("Dispose Saves"); }
    int Score() const override { return 7; }
    Events* events;
    bool initialized = false;
};

// Resolving inside the constructor makes the container build Saves on the spot, which is why
// Create Saves is logged ahead of Create Money although Money is bound first.
Money::Money(eng::Container& c)
    : saves(c.Resolve<Saves>()) {
    Trace().push_back("Create Money");
}
void Money::Initialize() {
    Trace().push_back(std::string("Initialize Money, saves ") + (saves->initialized ? "ready" : "not ready"));
}

class Missing {};

class Wallet : public eng::Component {
    ENG_TYPE(Wallet)
public:
    Events* GetEvents() const { return _events; }
    IScore* GetScore() const { return _score; }
    void Awake() override {
        // Both pointers must be set to count as injected; one alone is logged as empty.
        Trace().push_back(std::string("Awake Wallet ") + GetGameObject()->GetName() +
                          (_events && _score ? " injected" : " empty"));
    }
    void OnDestroy() override {
        // Reads the service during teardown, which relies on services being disposed after the
        // objects; -1 is logged when no Events was injected.
        Trace().push_back("OnDestroy Wallet, ticks " + std::to_string(_events ? _events->ticks : -1));
    }

private:
    Events* _events = nullptr;
    IScore* _score = nullptr;
};
ENG_REFLECT(Wallet, eng::Component) {
    ENG_INJECT(_events);
    ENG_INJECT(_score);
}

class Needy : public eng::Component {
    ENG_TYPE(Needy)
public:
    Missing* missing = nullptr;
};
ENG_REFLECT(Needy, eng::Component) { ENG_INJECT(missing); }

class ProjectInstaller : public eng::Installer {
public:
    void InstallBindings(eng::Container& container) override {
        // The order of these bindings is what the tests check: initialisation follows it and
        // disposal runs it backwards. Money stands before the Saves it depends on, so moving a
        // line changes the expected logs.
        container.Bind<Events>();
        container.Bind<Money>();
        container.Bind<Saves>().As<IScore>();
    }
};

TEST(Container, ServicesInitializeInBindingOrderTickEachFrameAndDisposeAfterTheObjects) {
    Trace().clear();
    {
        eng::test::TestWorld w;
        auto& container = eng::Container::Of(w);
        ProjectInstaller installer;
        container.Install(installer);
        container.InitializeServices();
        // Events has no constructor entry. Money then pulls in Saves, and once they all exist they
        // are initialised as bound: Events, Money, Saves. Money therefore sees a Saves that exists
        // but is not ready.
        EXPECT_EQ(Trace(),
                  (std::vector<std::string>{"Create Saves", "Create Money", "Initialize Events",
                                            "Initialize Money, saves not ready", "Initialize Saves"}));
        EXPECT_EQ(container.Resolve<IScore>()->Score(), 7);
        // The interface and the concrete type must lead to the same instance, not to two.
        EXPECT_EQ(container.Resolve<IScore>(), container.Resolve<Saves>());
        EXPECT_EQ(container.Resolve<Money>()->saves, container.Resolve<Saves>());
        EXPECT_EQ(container.Resolve<Missing>(), nullptr);
        eng::GameObject::Create("Purse")->AddComponent<Wallet>();
        w.StepFrames(3);
        EXPECT_EQ(container.Resolve<Events>()->ticks, 3);
        // Drops the start-up entries and the wallet's Awake, so the final comparison holds
        // teardown alone.
        Trace().clear();
    }
    // Disposal reverses the binding order, not the creation order, in which Money came last.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"OnDestroy Wallet, ticks 3", "Dispose Saves",
                                                 "Dispose Money", "Dispose Events"}));
}

TEST(Container, InjectionComesBeforeAwakeForInactiveBuiltInstantiatedAndEarlierObjects) {
    Trace().clear();
    eng::test::TestWorld w;
    auto* early = eng::GameObject::Create("Early")->AddComponent<Wallet>(); // before the container starts
    auto& container = eng::Container::Of(w);
    ProjectInstaller installer;
    // InitializeServices is not called in this test, yet the log must show the services
    // initialised before the first scene object awakes.
    container.Install(installer);
    auto r = w.BuildScene(R"({"objects": [
      {"name": "Shown", "components": [{"type": "Wallet"}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Wallet"}]}]})");
    ASSERT_TRUE(r.Ok());
    // An inactive object does not awake, so the log has no entry for Hidden; its pointers must be
    // set all the same.
    auto* hidden = r.roots[1]->GetComponent<Wallet>();
    EXPECT_EQ(hidden->GetEvents(), container.Resolve<Events>());
    EXPECT_EQ(hidden->GetScore(), container.Resolve<IScore>());
    // Early awoke with empty pointers and had them filled in afterwards. Its Awake does not run
    // again, as its single log entry shows.
    EXPECT_EQ(early->GetEvents(), container.Resolve<Events>());

    eng::Prefab* prefab =
        w.MakePrefab(R"({"objects": [{"name": "Coin", "components": [{"type": "Wallet"}]}]})");
    eng::Instantiate(prefab);
    // Copies a live scene object instead of a prefab; the clone is injected before its own Awake
    // too.
    eng::Instantiate(r.roots[0]);
    eng::GameObject::Create("ByCode")->AddComponent<Wallet>();
    EXPECT_EQ(Trace(), (std::vector<std::string>{
                           "Awake Wallet Early empty", "Create Saves", "Create Money", "Initialize Events",
                           "Initialize Money, saves not ready", "Initialize Saves",
                           "Awake Wallet Shown injected", "Awake Wallet Coin(Clone) injected",
                           "Awake Wallet Shown(Clone) injected", "Awake Wallet ByCode injected"}));

    auto* needy = eng::GameObject::Create("Needy")->AddComponent<Needy>();
    // An unbound service leaves the field null and logs an error naming the service, the field and
    // the object; adding the component still succeeds.
    EXPECT_EQ(needy->missing, nullptr);
    EXPECT_TRUE(w.log.Has(eng::LogLevel::Error,
                          "Container: no service is bound as Missing for Needy.missing on 'Needy'"));
}

// Subscribes to a service when injected and lets go when released, as a control under a hidden parent
// does; notes what it saw.
class Listener : public eng::Component {
    ENG_TYPE(Listener)
public:
    std::string tag;
    void OnInjected() override {
        Trace().push_back("OnInjected " + tag + (_events ? " injected" : " empty") +
                          (GetGameObject()->ActiveInHierarchy() ? "" : " hidden"));
    }
    void Awake() override { Trace().push_back("Awake " + tag); }
    void OnDestroy() override { Trace().push_back("OnDestroy " + tag); }
    void OnRelease() override { Trace().push_back("OnRelease " + tag); }

private:
    Events* _events = nullptr;
};
ENG_REFLECT(Listener, eng::Component) {
    ENG_FIELD(tag);
    ENG_INJECT(_events);
}

// The injected hook runs once per component right after injection, with its designer fields read and
// before any Awake of its tree, also under a hidden parent; its teardown runs on every destroy after it,
// whether or not the component awoke, and when the world ends. Checking a file runs neither.
TEST(Container, InjectedHookRunsOnHiddenObjectsAndItsTeardownOnEveryDestroy) {
    Trace().clear();
    {
        eng::test::TestWorld w;
        auto& container = eng::Container::Of(w);
        ProjectInstaller installer;
        container.Install(installer);
        container.InitializeServices();
        Trace().clear();
        auto r = w.BuildScene(R"({"objects": [
          {"id": 1, "name": "Panel", "active": false, "components": []},
          {"id": 2, "name": "Control", "parent": 1, "components": [{"type": "Listener", "fields": {"tag": "hidden"}}]},
          {"id": 3, "name": "Shown", "components": [{"type": "Listener", "fields": {"tag": "shown"}}]}]})");
        ASSERT_TRUE(r.Ok());
        eng::Prefab* prefab = w.MakePrefab(
            R"({"objects": [{"name": "Copy", "components": [{"type": "Listener", "fields": {"tag": "copy"}}]}]})");
        eng::Instantiate(prefab);
        eng::GameObject* byCode = eng::GameObject::Create("ByCode");
        byCode->SetActive(false);
        // AddComponent injects at once, before the tag is assigned, so the hook logs an empty tag:
        // hence the two spaces in the expected entry. The later OnRelease does show the tag.
        byCode->AddComponent<Listener>()->tag = "by code";
        EXPECT_EQ(Trace(),
                  (std::vector<std::string>{"OnInjected hidden injected hidden", "OnInjected shown injected",
                                            "Awake shown", "OnInjected copy injected", "Awake copy",
                                            "OnInjected  injected hidden"}));

        Trace().clear();
        // Destroying the panel takes its child Control along. Control was injected but not awoken,
        // so it gets OnRelease without OnDestroy, while Shown gets OnDestroy and then OnRelease.
        eng::Destroy(r.roots[0]); // never awoke
        eng::Destroy(r.roots[1]);
        w.StepFrames(1);
        EXPECT_EQ(Trace(),
                  (std::vector<std::string>{"OnRelease hidden", "OnDestroy shown", "OnRelease shown"}));

        Trace().clear();
        const auto file = eng::SceneFile::Parse(
            R"({"objects": [{"name": "Checked", "components": [{"type": "Listener", "fields": {"tag": "checked"}}]}]})",
            "checked.json");
        EXPECT_TRUE(eng::CheckComponentData(w, *file).empty());
        EXPECT_TRUE(Trace().empty());
        Trace().clear();
    }
    // The components let go before the services they subscribed to are disposed.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"OnRelease by code", "OnDestroy copy", "OnRelease copy",
                                                 "Dispose Saves", "Dispose Money", "Dispose Events"}));
}

} // namespace
