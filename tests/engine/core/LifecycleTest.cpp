/*
 * Pins down when components get their callbacks and in what order, from being added to being
 * destroyed. Test components append a line to the shared g_calls for each callback, and the tests
 * compare that list with the expected one, sometimes with markers of their own in between to show
 * what happened before a frame. Because the list is global, it has to be emptied before each
 * stretch that is to be compared. Further tests cover references to destroyed objects, exceptions,
 * delayed destruction, objects kept across scenes, and the order of the frame passes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "support/TestWorld.h"

using namespace eng;

namespace {

std::vector<std::string> g_calls;

// Records every lifecycle call as "<object>.<Callback>"; hooks let a case act from inside one.
class Recorder : public Component {
public:
    // Hooks left unset are skipped, so a test fills in only the one it needs.
    std::function<void(Recorder*)> onAwake, onStart, onUpdate, onDestroy;
    void Awake() override { Note("Awake", onAwake); }
    void OnEnable() override { Note("OnEnable", {}); }
    void Start() override { Note("Start", onStart); }
    void Update() override { Note("Update", onUpdate); }
    void OnDisable() override { Note("OnDisable", {}); }
    void OnDestroy() override { Note("OnDestroy", onDestroy); }

private:
    // The entry is written before the hook runs. A hook that throws still leaves its line, and
    // whatever a hook sets off is listed after it.
    void Note(const char* what, const std::function<void(Recorder*)>& hook) {
        g_calls.push_back(GetGameObject()->GetName() + "." + what);
        if (hook) hook(this);
    }
};

class Lifecycle : public ::testing::Test {
protected:
    // The list outlives each test, and entries from an earlier one would otherwise spoil the first
    // comparison.
    void SetUp() override { g_calls.clear(); }
    // Calls recorded since the last Take.
    std::vector<std::string> Take() { return std::exchange(g_calls, {}); }
    test::TestWorld world;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(Lifecycle, OrderOfCallbacksOverAComponentsLife) {
    struct Case {
        const char* name;
        std::function<void(test::TestWorld&)> act;
        Calls expected;
    };
    std::vector<Case> cases = {
        {"added to an active object: Awake and OnEnable at once, Start before the first Update",
         [](test::TestWorld& w) {
             GameObject::Create("a")->AddComponent<Recorder>();
             g_calls.push_back("--frame");
             w.StepFrames(1);
         },
         {"a.Awake", "a.OnEnable", "--frame", "a.Start", "a.Update"}},
        {"added to an inactive object: nothing until activated",
         [](test::TestWorld& w) {
             GameObject* go = GameObject::Create("b");
             // Turned off before the component is added, since on an active object Awake would run
             // inside AddComponent.
             go->SetActive(false);
             go->AddComponent<Recorder>();
             w.StepFrames(1);
             g_calls.push_back("--activate");
             go->SetActive(true);
             w.StepFrames(1);
         },
         {"--activate", "b.Awake", "b.OnEnable", "b.Start", "b.Update"}},
        {"a disabled component awakes but does not enable or start",
         [](test::TestWorld& w) {
             GameObject* go = GameObject::Create("c");
             go->SetActive(false);
             // Adding to an inactive object leaves time to disable the component before it awakes;
             // on an active one OnEnable would already have run.
             go->AddComponent<Recorder>()->SetEnabled(false);
             go->SetActive(true);
             w.StepFrames(1);
         },
         {"c.Awake"}},
        {"disable and re-enable: OnDisable/OnEnable, Start only once",
         [](test::TestWorld& w) {
             auto* r = GameObject::Create("d")->AddComponent<Recorder>();
             w.StepFrames(1);
             r->SetEnabled(false);
             // This frame passes while the component is disabled and leaves no entry.
             w.StepFrames(1);
             r->SetEnabled(true);
             w.StepFrames(1);
         },
         {"d.Awake", "d.OnEnable", "d.Start", "d.Update", "d.OnDisable", "d.OnEnable", "d.Update"}},
        {"deactivating the parent disables the child's components",
         [](test::TestWorld& w) {
             GameObject* parent = GameObject::Create("p");
             GameObject* child = GameObject::Create("ch", parent->GetTransform());
             child->AddComponent<Recorder>();
             w.StepFrames(1);
             // The child's own active flag is not touched; it goes quiet because its parent is
             // off, and the next frame brings no Update.
             parent->SetActive(false);
             w.StepFrames(1);
         },
         {"ch.Awake", "ch.OnEnable", "ch.Start", "ch.Update", "ch.OnDisable"}},
        {"destroy takes effect at the end of the frame: OnDisable then OnDestroy, children first",
         [](test::TestWorld& w) {
             GameObject* parent = GameObject::Create("p");
             parent->AddComponent<Recorder>();
             GameObject::Create("ch", parent->GetTransform())->AddComponent<Recorder>();
             w.StepFrames(1);
             // Drops the entries from creation and the first frame, so the expected list starts at
             // the destruction.
             g_calls.clear();
             // Only marks the objects: both still get an Update in the coming frame, and at its
             // end the child is taken down before its parent.
             Destroy(parent);
             g_calls.push_back("--still here");
             w.StepFrames(1);
         },
         {"--still here", "p.Update", "ch.Update", "ch.OnDisable", "ch.OnDestroy", "p.OnDisable",
          "p.OnDestroy"}},
        {"a component destroying its own object from Update",
         [](test::TestWorld& w) {
             auto* r = GameObject::Create("e")->AddComponent<Recorder>();
             // Three frames are stepped but Update appears once: the object finishes the frame it
             // asked to be destroyed in and is gone before the next.
             r->onUpdate = [](Recorder* self) { Destroy(self->GetGameObject()); };
             w.StepFrames(3);
         },
         {"e.Awake", "e.OnEnable", "e.Start", "e.Update", "e.OnDisable", "e.OnDestroy"}},
        {"an object created during Update starts in the next frame",
         [](test::TestWorld& w) {
             auto* r = GameObject::Create("f")->AddComponent<Recorder>();
             bool made = false;
             // Captured by reference, which holds because both frames are stepped before this case
             // returns. The flag limits the hook to a single new object.
             r->onUpdate = [&made](Recorder*) {
                 if (made) return;
                 made = true;
                 GameObject::Create("g")->AddComponent<Recorder>();
             };
             // In frame one g awakes inside f's Update but gets no Update itself. In frame two its
             // Start comes before all Updates, hence g.Start, f.Update, g.Update.
             w.StepFrames(2);
         },
         {"f.Awake", "f.OnEnable", "f.Start", "f.Update", "g.Awake", "g.OnEnable", "g.Start", "f.Update",
          "g.Update"}},
        {"never awoken: no OnDestroy",
         [](test::TestWorld& w) {
             GameObject* go = GameObject::Create("h");
             go->SetActive(false);
             go->AddComponent<Recorder>();
             // The object was never active, so Awake never ran, and OnDestroy is kept for
             // components that have awoken.
             Destroy(go);
             w.StepFrames(1);
         },
         {}},
        {"objects made inside a creation batch awake after the batch, parents first",
         [](test::TestWorld& w) {
             w.BeginCreation();
             GameObject* root = GameObject::Create("root");
             GameObject* kid = GameObject::Create("kid", root->GetTransform());
             // The kid gets its component first, yet root awakes first: the order follows the
             // hierarchy and not the order of adding.
             kid->AddComponent<Recorder>();
             root->AddComponent<Recorder>();
             g_calls.push_back("--close");
             // Closing the batch wakes its objects at once. No frame is stepped, so no Start
             // appears.
             w.EndCreation();
         },
         {"--close", "root.Awake", "root.OnEnable", "kid.Awake", "kid.OnEnable"}},
    };
    for (const Case& c : cases) {
        // Each case gets a new world, and its objects land there although the fixture's own world
        // is alive too.
        test::TestWorld w;
        g_calls.clear();
        c.act(w);
        // Compared while w still exists, so callbacks from its teardown cannot get into the list.
        EXPECT_EQ(g_calls, c.expected) << c.name;
    }
}

TEST_F(Lifecycle, RefBecomesEmptyAfterDestroy) {
    GameObject* go = GameObject::Create("x");
    auto* r = go->AddComponent<Recorder>();
    Ref<GameObject> objRef(go);
    Ref<Recorder> compRef(r);
    Destroy(go);
    EXPECT_TRUE(objRef) << "still alive until the end of the frame";
    world.StepFrames(1);
    EXPECT_TRUE(objRef == nullptr);
    EXPECT_TRUE(compRef == nullptr);
    EXPECT_EQ(compRef.Get(), nullptr);
    // The component went with its object, and nothing is left in the world.
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(Lifecycle, AThrowingCallbackIsLoggedAndPlayGoesOn) {
    auto* r = GameObject::Create("t")->AddComponent<Recorder>();
    r->onUpdate = [](Recorder*) { throw std::runtime_error("boom"); };
    // Made after the throwing one and so updated after it; its Update shows that the pass went on
    // past the exception.
    auto* other = GameObject::Create("u")->AddComponent<Recorder>();
    (void)other;
    world.StepFrames(1);
    EXPECT_TRUE(world.log.Has(LogLevel::Exception, "boom"));
    EXPECT_NE(std::find(g_calls.begin(), g_calls.end(), "u.Update"), g_calls.end());
}

TEST_F(Lifecycle, DestroyWithDelayUsesGameTime) {
    GameObject* go = GameObject::Create("later");
    Ref<GameObject> ref(go);
    // The delay counts simulated time: 0.4 seconds in the object is still there, and at 0.6 the
    // 0.5 have passed.
    Destroy(go, 0.5f);
    world.StepSeconds(0.4f);
    EXPECT_TRUE(ref);
    world.StepSeconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, DontDestroyOnLoadSurvivesSceneDestroy) {
    GameObject* kept = GameObject::Create("kept");
    GameObject* child = GameObject::Create("child", kept->GetTransform());
    GameObject* lost = GameObject::Create("lost");
    DontDestroyOnLoad(child); // applies to the whole root
    // The references are taken before the scene goes, since a plain pointer could not tell whether
    // its object survived.
    Ref<GameObject> k(kept), l(lost);
    world.DestroyScene(0);
    // The destruction takes effect at the end of a frame, so one has to be stepped before looking.
    world.StepFrames(1);
    EXPECT_TRUE(k);
    EXPECT_FALSE(l);
    EXPECT_EQ(kept->GetScene(), DontDestroyScene);
}

namespace {
// Has no frame methods of its own: it leaves every pass after its first frame.
class Plain : public Component {};
// Writes the pass's letter and the object's name, so "U2" is the Update of object 2.
class Ticker : public Component {
public:
    void FixedUpdate() override { g_calls.push_back("F" + GetGameObject()->GetName()); }
    void Update() override { g_calls.push_back("U" + GetGameObject()->GetName()); }
    void LateUpdate() override { g_calls.push_back("L" + GetGameObject()->GetName()); }
};
} // namespace

TEST_F(Lifecycle, FramePassesKeepCreationOrderAsIdleComponentsLeaveThem) {
    test::TestWorld fixed(0.02f); // one fixed step a frame
    std::vector<GameObject*> tickers;
    for (int i = 0; i < 400; ++i) {
        // The name is the number of tickers so far, so the idle objects reuse names; that does no
        // harm, as they never write an entry.
        GameObject* go = GameObject::Create(std::to_string(tickers.size()));
        // Tickers come at 50, 150, 250 and 350, which leaves idle components before, between and
        // after them.
        if (i % 100 == 50)
            tickers.push_back(go), go->AddComponent<Ticker>();
        else
            go->AddComponent<Plain>();
    }
    const std::vector<std::string> all = {"F0", "F1", "F2", "F3", "U0", "U1",
                                          "U2", "U3", "L0", "L1", "L2", "L3"};
    fixed.StepFrames(1);
    // The first frame, in which the components start, is not compared; only its entries are thrown
    // away.
    Take();
    for (int frame = 0; frame < 3; ++frame) { // the passes shed the idle components and close the gaps
        fixed.StepFrames(1);
        EXPECT_EQ(Take(), all) << "frame " << frame;
    }
    // Removed at once and not at the end of a frame, so "1" is already missing from the passes
    // that follow.
    fixed.DestroyImmediate(tickers[1]);
    GameObject::Create("4")->AddComponent<Ticker>();
    fixed.StepFrames(1); // the new one starts and joins from the next frame
    Take();
    fixed.StepFrames(1);
    // The gap left by 1 closes without moving the others, and 4 comes last because it was created
    // last.
    EXPECT_EQ(Take(), (std::vector<std::string>{"F0", "F2", "F3", "F4", "U0", "U2", "U3", "U4", "L0", "L2",
                                                "L3", "L4"}));
}
