// The rail-bridge room: its designer data checked at start, its script
// solving it with each box caught on its bridge, and a search over every
// press sequence of its layout.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "BridgeRulesDriver.h"
#include "RoomScriptRig.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Renderer.h"
#include "game/mechanics/bridge/BridgeHelper.h"
#include "game/mechanics/spawners/BoxTriggerKinematic.h"
#include "game/mechanics/spawners/ObjectSpawner.h"
#include "support/TestWorld.h"

namespace {

using game::BridgeHelper;
using game::BridgeRules;
using mechtest::BridgeDriver;
using mechtest::RoomScriptRig;

constexpr const char* Room = "prefabs/rooms/Final_5.json";

// Gives null when the room holds no such component, so callers assert the result before using it.
BridgeHelper* HelperOf(RoomScriptRig& r) { return r.rig.Room()->GetComponentInChildren<BridgeHelper>(); }

// The index is used unchecked and must be below the number of bridges. What is counted are the
// bodies this bridge's trigger has taken over.
size_t Caught(const BridgeHelper* helper, int bridge) {
    return helper->bridges[size_t(bridge)].BoxTrigger->KinematicBoxes().size();
}

// The box a bridge caught lies on its plank and goes where the plank goes.
void ExpectOnItsPlank(const BridgeHelper* helper, int bridge) {
    SCOPED_TRACE("bridge " + std::to_string(bridge));
    // Guards the read of element 0 below. A failed assertion leaves this helper only; the calling
    // test goes on.
    ASSERT_EQ(Caught(helper, bridge), size_t(1));
    const BridgeHelper::Bridge& b = helper->bridges[size_t(bridge)];
    const eng::Vector3 box = b.BoxTrigger->KinematicBoxes()[0]->GetTransform()->GetPosition();
    const eng::Vector3 plank = b.bridgeRenderer->GetTransform()->GetPosition();
    EXPECT_NEAR(box.x, plank.x, 0.1f);
    EXPECT_NEAR(box.z, plank.z, 0.1f);
    // The height window tells a box lying on the plank from one sunk into it (under 0.04) or held
    // in the air above it (over 0.15).
    EXPECT_GT(box.y - plank.y, 0.04f);
    EXPECT_LT(box.y - plank.y, 0.15f);
}

TEST(RailBridgeRoom, TheScriptSolvesItAndEachBoxIsCaughtByItsBridge) {
    // The boxes fall turned at random: a few draws, so that the catches hold with a margin.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeded before the room is built, so that each random draw made while it is built or runs
        // repeats for the same seed.
        eng::Random::InitState(seed);
        RoomScriptRig r(Room);
        ASSERT_NE(r.prefab, nullptr);
        r.rig.Start();
        BridgeHelper* helper = HelperOf(r);
        ASSERT_NE(helper, nullptr);
        // Bridge 1 starts down in the drop slot; the reset raises it, and bridge 2 takes the first box.
        r.rig.world.StepSeconds(12.5f);
        EXPECT_EQ(helper->Rules().BoxCount(), 1);
        ExpectOnItsPlank(helper, 2); // home by now

        // Stops at completion or after 30 more seconds, so a script that gets stuck fails the next
        // assertion instead of hanging the test.
        for (float t = 0; t < 30.0f && !r.Completed(); t += r.rig.world.FrameDt())
            r.rig.world.StepFrames(1);
        ASSERT_TRUE(r.Completed());
        EXPECT_TRUE(helper->Rules().Solved());
        // The room counts as solved before its last box is at rest, so the plank checks have to
        // wait for it.
        r.rig.world.StepSeconds(1.0f); // the last box lands
        for (int b = 0; b < 3; ++b)
            ExpectOnItsPlank(helper, b);
        // One box per bridge and no spare: a box that missed its bridge and was replaced would
        // raise this count.
        EXPECT_EQ(eng::ObjectPool::Current().SpawnedCount(helper->cubeSpawner->objPrefab.Get()), 3);
    }
}

// ---- every press sequence of the room's layout ----

std::string Key(const BridgeRules& rules) {
    // States with equal keys are treated as one by the search, so a field of the rules that
    // affects later presses has to appear here, or reachable states would be dropped unnoticed.
    // Bridge 0 chosen, one box, neither solved nor locked begins "0/1--".
    std::string k = std::to_string(rules.Chosen()) + "/" + std::to_string(rules.BoxCount()) +
                    (rules.Solved() ? "S" : "-") + (rules.LockUse() ? "L" : "-");
    for (const BridgeRules::Bridge& b : rules.Bridges())
        k += "|" + std::to_string(b.CurPos) + std::to_string(int(b.state)) + std::to_string(b.IsUp) +
             std::to_string(b.DirectionForward) + std::to_string(b.HasBox) + std::to_string(b.CanSelect) +
             std::to_string(b.CicleCount) + std::to_string(b.counted);
    for (const BridgeRules::Slot& s : rules.Slots())
        k += s.IsEmpty ? "o" : "x";
    return k;
}

// The three vectors run in parallel: index i is one state, the states its presses lead to, and the
// way it was reached. A state that is solved or was cut off by the press limit has no successors.
struct Search {
    std::vector<BridgeRules> states;
    std::vector<std::vector<int>> next;
    std::vector<std::string> path; // the presses that first reached each state
    // True when no unsolved state was left unexplored at the press limit. DeadEnds means something
    // only then, since a cut-off state has no successors and would look like a dead end.
    bool exhausted = false;

    // Every state reachable by SelectNext and UseBridge within `maxPresses`, each press after the
    // animations end (breadth first).
    Search(const BridgeRules& start, int maxPresses) {
        std::map<std::string, int> seen;
        std::vector<int> depth;
        auto add = [&](const BridgeRules& s, const std::string& how, int d) {
            // The index offered is the size before the push, which is where a fresh state lands.
            // For a known key emplace changes nothing and gives back the old index, so the first
            // and shortest path is kept.
            auto [it, fresh] = seen.emplace(Key(s), int(states.size()));
            if (fresh) {
                states.push_back(s);
                next.emplace_back();
                path.push_back(how);
                depth.push_back(d);
            }
            return it->second;
        };
        add(start, "", 0);
        exhausted = true;
        // The loop walks by index and rereads the size because add appends to these vectors while
        // it runs; iterators or references into them could be invalidated.
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].Solved()) continue;
            if (depth[i] >= maxPresses) {
                exhausted = false;
                continue;
            }
            for (char press : {'S', 'U'}) {
                // A new driver for each press makes both presses start from the same state rather
                // than the second continuing from the first.
                BridgeDriver d(states[i]);
                d.Press(press);
                const int j = add(d.rules, path[i] + press, depth[i] + 1);
                next[i].push_back(j);
            }
        }
    }

    // The states from which no press sequence solves the room.
    std::vector<int> DeadEnds() const {
        // Works backwards from the solved states: a state is good when one of its presses leads to
        // a good state, and whatever is left unmarked at the end is dead.
        std::vector<bool> good(states.size(), false);
        for (size_t i = 0; i < states.size(); ++i)
            good[i] = states[i].Solved();
        // Repeats until a pass marks nothing. In a chain 0 to 1 to 2 with 2 solved, the first pass
        // marks 1, the second marks 0 and the third ends the loop.
        for (bool changed = true; changed;) {
            changed = false;
            for (size_t i = 0; i < states.size(); ++i) {
                if (good[i]) continue;
                for (int j : next[i])
                    if (good[size_t(j)]) {
                        good[i] = changed = true;
                        break;
                    }
            }
        }
        // Collected in index order, which is breadth-first order, so the first entry is a dead end
        // with the fewest presses.
        std::vector<int> dead;
        for (size_t i = 0; i < states.size(); ++i)
            if (!good[i]) dead.push_back(int(i));
        return dead;
    }
};

TEST(RailBridgeRoom, EveryReachableStateCanStillBeSolved) {
    RoomScriptRig r(Room);
    r.rig.Start();
    const BridgeHelper* helper = HelperOf(r);
    ASSERT_NE(helper, nullptr);

    Search mended(helper->StartingRules(nullptr), 200);
    ASSERT_TRUE(mended.exhausted) << mended.states.size() << " states within 200 presses";
    // Guards against a search that ends at once, for example because presses change nothing, and
    // so proves little.
    EXPECT_GT(mended.states.size(), size_t(50));
    const std::vector<int> dead = mended.DeadEnds();
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(dead.empty()) << "stuck after " << mended.path[size_t(dead.front())];
    bool solvedSomewhere = false;
    for (const BridgeRules& s : mended.states)
        solvedSomewhere = solvedSomewhere || s.Solved();
    EXPECT_TRUE(solvedSomewhere);

    // Under the first design's rules the room can get stuck.
    Search first(helper->StartingRules(nullptr, BridgeRules::Mends::None()), 200);
    ASSERT_TRUE(first.exhausted);
    const std::vector<int> stuck = first.DeadEnds();
    ASSERT_FALSE(stuck.empty());
    const BridgeRules& end = first.states[size_t(stuck.front())];
    SCOPED_TRACE("stuck after " + first.path[size_t(stuck.front())]);
    EXPECT_FALSE(end.Solved());
}

} // namespace

// ---- the component ----

// A rail of five slots 1 m apart, the drop slot 2, and three bridges raised at 0, 1 and 4.
struct BridgeRig {
    // Declared first so that the world exists before the constructor body creates objects in it.
    eng::test::TestWorld world;
    BridgeHelper* helper = nullptr;
    game::ObjectSpawner* spawner = nullptr;

    BridgeRig() {
        eng::GameObject* root = eng::GameObject::Create("Rail");
        helper = root->AddComponent<BridgeHelper>();
        eng::GameObject* box = eng::GameObject::Create("Box");
        box->AddComponent<eng::Rigidbody>();
        box->SetActive(false);
        eng::GameObject* drop = eng::GameObject::Create("Drop");
        drop->GetTransform()->SetPosition({2, 3, 0});
        spawner = drop->AddComponent<game::ObjectSpawner>();
        spawner->objPrefab = box;
        spawner->spawnPoint = drop->GetTransform();
        helper->cubeSpawner = spawner;
        for (int s = 0; s < 5; ++s) {
            BridgeHelper::BridgesPos slot;
            slot.Position = {float(s), 0, 0};
            // The slots keep their default IsEmpty, which suits this rig: a slot counts as taken
            // only where a lowered bridge stands, and all three start raised.
            slot.DropBoxPos = s == 2;
            helper->bridgesPoses.push_back(slot);
        }
        for (int home : {0, 1, 4}) {
            eng::GameObject* bridge =
                eng::GameObject::Create("Bridge" + std::to_string(home), root->GetTransform());
            bridge->GetTransform()->SetLocalPosition({float(home), 0, 0});
            eng::GameObject* rig = eng::GameObject::Create("Rig", bridge->GetTransform());
            // 260 degrees is the raised pose. Lowering adds 100 and ends at 360, that is level.
            rig->GetTransform()->SetLocalEulerAngles({0, 0, 260});
            auto* body = rig->AddComponent<eng::Rigidbody>();
            body->isKinematic = true;
            BridgeHelper::Bridge b;
            b.BridgeTransform = bridge->GetTransform();
            b.BridgeRig = body;
            b.BoxTrigger = rig->AddComponent<game::BoxTriggerKinematic>();
            // Start and current slot agree, so each bridge begins at home; a test that moves one
            // changes CurPos alone.
            b.StartPos = b.CurPos = home;
            helper->bridges.push_back(b);
        }
    }
    // This is the part that turns. Sliding moves its parent, BridgeTransform, so the two motions
    // can be checked apart.
    eng::Transform* Rig(int b) const { return helper->bridges[size_t(b)].BridgeRig->GetTransform(); }
    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const auto& e : world.log.Entries())
            if (e.level == eng::LogLevel::Error) out.push_back(e.text);
        return out;
    }
};

TEST(BridgeHelper, BadDesignerDataIsNamedOnceAndTheControlsStayIdle) {
    // The expected text is the whole message: object, component and field, then what to set. Each
    // spoil breaks a single rule, so exactly one error may appear.
    struct Case {
        const char* error;
        std::function<void(BridgeRig&)> spoil;
    };
    const Case cases[] = {
        {"Rail/BridgeHelper.bridges: set exactly three bridges: the puzzle is built for three, it has 2",
         [](BridgeRig& r) { r.helper->bridges.pop_back(); }},
        {"Rail/BridgeHelper.bridgesPoses[1].IsEmpty: set it to false: bridge 1 stands lowered here",
         [](BridgeRig& r) { r.helper->bridges[1].IsUp = false; }},
        {"Rail/BridgeHelper.bridgesPoses[3].IsEmpty: set it to true: no lowered bridge stands here",
         [](BridgeRig& r) { r.helper->bridgesPoses[3].IsEmpty = false; }},
        {"Rail/BridgeHelper.bridges[2].CurPos: set it to a slot of bridgesPoses, 0 to 4",
         [](BridgeRig& r) { r.helper->bridges[2].CurPos = 5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        BridgeRig r;
        c.spoil(r);
        // The data is checked in the first frame, so it has to be spoiled before this step.
        r.world.StepFrames(1);
        ASSERT_EQ(r.Errors().size(), size_t(1));
        EXPECT_EQ(r.Errors()[0], c.error);
        const eng::Quaternion before = r.Rig(0)->GetLocalRotation();
        r.helper->UseBridge();
        // Lowering takes 1 s, so after 1.2 s an accepted press would show as a turned bridge.
        r.world.StepSeconds(1.2f);
        EXPECT_EQ(r.Rig(0)->GetLocalRotation(), before);
    }
}

TEST(BridgeHelper, TurnsSlidesAndDrivesHomeOnTime) {
    BridgeRig r;
    // StartPos stays 0, so after the slide to slot 2 the way home is two slots long, from x = 2 to
    // x = 0.
    r.helper->bridges[0].CurPos = 1; // bridge 0 stands raised over slot 1, next to the drop slot
    r.world.StepFrames(1);
    ASSERT_TRUE(r.Errors().empty());
    // Lowering: +100 degrees about the body's own z axis in 1 s.
    r.helper->UseBridge();
    r.world.StepSeconds(0.5f);
    EXPECT_GT(r.Rig(0)->GetLocalEulerAngles().z, 261.0f);
    EXPECT_TRUE(r.helper->Rules().LockUse());
    r.world.StepSeconds(0.55f);
    // The angle may read just under 360 or just over 0; the remainder brings both close to 0.
    EXPECT_NEAR(std::remainder(r.Rig(0)->GetLocalEulerAngles().z, 360.0f), 0.0f, 1e-3f);
    // A slide of 1 s onto the drop slot; the box falls; 0.5 s later the bridge drives home in 1 s.
    r.helper->UseBridge();
    r.world.StepSeconds(1.05f);
    EXPECT_NEAR(r.helper->bridges[0].BridgeTransform->GetLocalPosition().x, 2.0f, 1e-3f);
    EXPECT_EQ(r.spawner->CurrObj().size(), size_t(1));
    // About 0.45 s have passed since the slide ended, still inside the 0.5 s wait, so the bridge
    // must not have left yet.
    r.world.StepSeconds(0.4f);
    EXPECT_NEAR(r.helper->bridges[0].BridgeTransform->GetLocalPosition().x, 2.0f, 1e-3f);
    r.helper->UseBridge(); // bridge 1 is chosen now, but the drive home locks the controls
    // Now about 1.05 s after the slide, so the drive home is a little past its middle and the
    // bridge is well clear of both ends.
    r.world.StepSeconds(0.6f);
    const float x = r.helper->bridges[0].BridgeTransform->GetLocalPosition().x;
    EXPECT_GT(x, 0.1f);
    EXPECT_LT(x, 1.9f);
    r.world.StepSeconds(0.55f);
    EXPECT_NEAR(r.helper->bridges[0].BridgeTransform->GetLocalPosition().x, 0.0f, 1e-3f);
    // The press made during the drive was dropped, not stored: bridge 1 is still raised after the
    // controls are free again.
    EXPECT_NEAR(r.Rig(1)->GetLocalEulerAngles().z, 260.0f, 1e-3f);
    EXPECT_FALSE(r.helper->Rules().LockUse());
    EXPECT_EQ(r.helper->Rules().Chosen(), 1);
}
