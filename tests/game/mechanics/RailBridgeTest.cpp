// The rail-bridge room: its designer data checked at start, its script
// solving it with each box caught on its bridge, and a search over every
// press sequence of its layout.

#include <gtest/gtest.h>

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

namespace {

using game::BridgeHelper;
using game::BridgeRules;
using mechtest::BridgeDriver;
using mechtest::RoomScriptRig;

constexpr const char* Room = "prefabs/rooms/Final_5.json";

BridgeHelper* HelperOf(RoomScriptRig& r) { return r.rig.Room()->GetComponentInChildren<BridgeHelper>(); }

size_t Caught(const BridgeHelper* helper, int bridge) {
    return helper->bridges[size_t(bridge)].BoxTrigger->KinematicBoxes().size();
}

// The box a bridge caught lies on its plank and goes where the plank goes.
void ExpectOnItsPlank(const BridgeHelper* helper, int bridge) {
    SCOPED_TRACE("bridge " + std::to_string(bridge));
    ASSERT_EQ(Caught(helper, bridge), size_t(1));
    const BridgeHelper::Bridge& b = helper->bridges[size_t(bridge)];
    const eng::Vector3 box = b.BoxTrigger->KinematicBoxes()[0]->GetTransform()->GetPosition();
    const eng::Vector3 plank = b.bridgeRenderer->GetTransform()->GetPosition();
    EXPECT_NEAR(box.x, plank.x, 0.1f);
    EXPECT_NEAR(box.z, plank.z, 0.1f);
    EXPECT_GT(box.y - plank.y, 0.04f);
    EXPECT_LT(box.y - plank.y, 0.15f);
}

TEST(RailBridgeRoom, TheScriptSolvesItAndEachBoxIsCaughtByItsBridge) {
    // The boxes fall turned at random: a few draws, so that the catches hold with a margin.
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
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

        for (float t = 0; t < 30.0f && !r.Completed(); t += r.rig.world.FrameDt())
            r.rig.world.StepFrames(1);
        ASSERT_TRUE(r.Completed());
        EXPECT_TRUE(helper->Rules().Solved());
        r.rig.world.StepSeconds(1.0f); // the last box lands
        for (int b = 0; b < 3; ++b)
            ExpectOnItsPlank(helper, b);
        EXPECT_EQ(eng::ObjectPool::Current().SpawnedCount(helper->cubeSpawner->objPrefab.Get()), 3);
    }
}

// ---- every press sequence of the room's layout ----

std::string Key(const BridgeRules& rules) {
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

struct Search {
    std::vector<BridgeRules> states;
    std::vector<std::vector<int>> next;
    std::vector<std::string> path; // the presses that first reached each state
    bool exhausted = false;

    // Every state reachable by SelectNext and UseBridge within `maxPresses`, each press after the
    // animations end (breadth first).
    Search(const BridgeRules& start, int maxPresses) {
        std::map<std::string, int> seen;
        std::vector<int> depth;
        auto add = [&](const BridgeRules& s, const std::string& how, int d) {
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
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].Solved()) continue;
            if (depth[i] >= maxPresses) {
                exhausted = false;
                continue;
            }
            for (char press : {'S', 'U'}) {
                BridgeDriver d(states[i]);
                d.Press(press);
                const int j = add(d.rules, path[i] + press, depth[i] + 1);
                next[i].push_back(j);
            }
        }
    }

    // The states from which no press sequence solves the room.
    std::vector<int> DeadEnds() const {
        std::vector<bool> good(states.size(), false);
        for (size_t i = 0; i < states.size(); ++i)
            good[i] = states[i].Solved();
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
    EXPECT_GT(mended.states.size(), size_t(50));
    const std::vector<int> dead = mended.DeadEnds();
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
