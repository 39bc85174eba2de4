// The crossbow with real Bullet bolts: when it may shoot, what a bolt does to
// what it hits, how it works through its targets, and the self-reloading
// shots of fresh bolts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/level/Pickup.h"
#include "game/mechanics/crossbow/Crossbow.h"
#include "game/mechanics/crossbow/CrossbowBolt.h"
#include "game/mechanics/crossbow/CrossbowHitActionObject.h"
#include "game/mechanics/crossbow/HitColliderWithActionObject.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using eng::Vector3;
using game::Crossbow;
using game::CrossbowBolt;
using game::CrossbowHitActionObject;

// A bolt: a small box on a body, lying kinematic where it is put, with a hand target of its own.
CrossbowBolt* MakeBolt(const char* name, eng::Transform* parent) {
    // No position is set here, so tests place the bolt through its parent or by hand.
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<eng::BoxCollider>()->size = {0.05f, 0.05f, 0.4f};
    auto* body = go->AddComponent<eng::Rigidbody>();
    body->isKinematic = true;
    // Without gravity the bolt flies in a straight line, so it reaches a target 3 ahead at the
    // height it was aimed at.
    body->useGravity = false;
    body->mass = 0.5f;
    auto* bolt = go->AddComponent<CrossbowBolt>();
    bolt->pickup = go->AddComponent<game::Pickup>();
    // The block starts on because the bolt starts on the bow. A hit has to lift it, and
    // BoltReturned has to set it again.
    bolt->pickup->forcedBlock = true;
    return bolt;
}

// The crossbow at the origin facing +z, its targets 3 ahead, side by side.
struct CrossbowRig {
    // With reusable false, crossbow->bolt stays empty for the shots that make fresh bolts, and
    // Bolt(), BoltParent() and Return() must not be used. The world is a member, so it already
    // exists when this body creates its first object.
    explicit CrossbowRig(int targetCount, bool reusable = true) {
        GameObject* go = GameObject::Create("Crossbow");
        crossbow = go->AddComponent<Crossbow>();
        GameObject* bow = GameObject::Create("Bow", go->GetTransform());
        crossbow->crossbowTransform = bow->GetTransform();
        // Two seconds outlast the 1 s that a test gives a bolt to fly and stick, so checks made
        // after that second still fall within the reload.
        crossbow->reloadTime = 2.0f;
        if (reusable) crossbow->bolt = MakeBolt("Bolt", bow->GetTransform());
        // Boxes 0.6 wide stand 1 apart, which leaves gaps of 0.4 between neighbours. The crossbow
        // pointer has to be set before this loop, because Target() hands it on.
        for (int i = 0; i < targetCount; ++i)
            targets.push_back(Target("Target" + std::to_string(i), {1.0f * float(i), 0, 3}));
        for (auto* t : targets)
            crossbow->targets.emplace_back(t);
        world.StepSeconds(1.1f); // aimed at the first target
    }
    CrossbowHitActionObject* Target(const std::string& name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->GetTransform()->SetPosition(at);
        go->AddComponent<eng::BoxCollider>()->size = {0.6f, 0.6f, 0.4f};
        auto* t = go->AddComponent<CrossbowHitActionObject>();
        t->type = game::ActionType::completeEvent;
        t->_crossbow = crossbow;
        // The name is copied because the caller's string is a temporary. The captured this ties
        // the listener to the rig's address, so a rig must not be copied or moved.
        t->OnComplete.AddListener([this, name] { completed += name + " "; });
        return t;
    }
    CrossbowBolt* Bolt() const { return crossbow->bolt.Get(); }
    eng::Transform* BoltParent() const { return Bolt()->GetTransform()->GetParent(); }
    // Puts the reusable bolt back on the bow, as the hand's holder does.
    void Return() {
        // The parent comes first, since the zero position and the identity rotation are relative
        // to the bow. BoltReturned comes last, when the bolt already lies in place.
        Bolt()->GetTransform()->SetParent(crossbow->crossbowTransform.Get());
        Bolt()->GetTransform()->SetLocalPosition({0, 0, 0});
        Bolt()->GetTransform()->SetLocalRotation(eng::Quat::identity);
        crossbow->BoltReturned();
    }

    eng::test::TestWorld world;
    Crossbow* crossbow = nullptr;
    std::vector<CrossbowHitActionObject*> targets;
    std::string completed;
};

// A shot needs both a bolt and a finished reload. The first goes off at 0 s; at 1.0 s one call
// fails for want of a bolt and the next, with the bolt back, for the reload; at 2.1 s the 2 s are
// over and the last one flies.
TEST(Crossbow, ShootsOnlyLoadedAndAReturnedBoltDoesNotCutTheReload) {
    CrossbowRig r(2);
    r.world.Audio().Clear();
    r.crossbow->Shoot();
    EXPECT_TRUE(r.crossbow->Reloading());
    EXPECT_FALSE(r.crossbow->HasBolt());
    EXPECT_FALSE(r.Bolt()->Body()->isKinematic);
    r.world.StepSeconds(1.0f);
    EXPECT_EQ(r.completed, "Target0 ");
    EXPECT_EQ(r.BoltParent(), r.targets[0]->GetTransform()) << "the bolt sticks in the target";
    EXPECT_TRUE(r.Bolt()->Body()->isKinematic);
    // The completing hit moves the index on, and the bow turns during the rest of the reload, so
    // the last shot reaches Target1 without a call to NextTarget.
    EXPECT_EQ(r.crossbow->CurrentTargetIndex(), 1);
    EXPECT_FALSE(r.Bolt()->pickup->forcedBlock) << "the hand may pull it out";

    r.crossbow->Shoot(); // no bolt on the crossbow
    r.Return();
    EXPECT_TRUE(r.Bolt()->pickup->forcedBlock) << "not to be taken while it lies on the crossbow";
    r.crossbow->Shoot(); // still reloading
    EXPECT_TRUE(r.crossbow->HasBolt());
    EXPECT_TRUE(r.crossbow->Reloading()) << "the return does not end the wait";
    r.world.StepSeconds(1.1f);
    EXPECT_FALSE(r.crossbow->Reloading());
    r.crossbow->Shoot();
    r.world.StepSeconds(1.0f);
    EXPECT_EQ(r.completed, "Target0 Target1 ");

    // Four calls to Shoot leave two Shoot events, so a refused shot makes no sound.
    const auto events = r.world.Audio().Calls("FireCustomEvent");
    std::string names;
    for (const auto& e : events)
        names += e.name + "@" + e.transform + " ";
    EXPECT_EQ(names, "Shoot@Crossbow ReturnToCrossbow@Crossbow Shoot@Crossbow ");
}

// In both runs the bolt sticks and turns kinematic as after a good hit, but the index stays at 0
// and the bolt can no longer damage: its one hit is spent although nothing completed.
TEST(Crossbow, ABoltHeldByATargetThatCannotCompleteOrByAPlainObjectCountsNoMore) {
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain ? "plain object" : "target that cannot complete");
        CrossbowRig r(2);
        // Taken before the branch, since the plain run destroys the component behind targets[0]
        // and that pointer must not be followed afterwards.
        eng::Transform* first = r.targets[0]->GetTransform();
        if (plain) {
            // Only the component goes. Its object and collider stay, so the bolt still has
            // something to hit where the bow already aims.
            eng::DestroyImmediate(r.targets[0]);
        } else {
            r.targets[0]->canComplete = false;
        }
        r.crossbow->Shoot();
        r.world.StepSeconds(1.0f);
        EXPECT_EQ(r.completed, "");
        EXPECT_EQ(r.BoltParent(), first);
        EXPECT_TRUE(r.Bolt()->Body()->isKinematic);
        EXPECT_EQ(r.crossbow->CurrentTargetIndex(), 0);
        EXPECT_FALSE(r.Bolt()->CanDamage());
        // Knocked loose onto the next target, the spent bolt completes nothing.
        r.Bolt()->GetTransform()->SetParent(nullptr);
        // In line with Target1: the bolt reaches to z = 2.2 and the box begins at 2.8, so at speed
        // 5 the gap of 0.6 takes 0.12 s, well within the 0.5 s step. The body must stop being
        // kinematic before a velocity can move it.
        r.Bolt()->GetTransform()->SetPosition({1, 0, 2});
        r.Bolt()->Body()->isKinematic = false;
        r.Bolt()->Body()->SetVelocity({0, 0, 5});
        r.world.StepSeconds(0.5f);
        EXPECT_EQ(r.completed, "");
    }
}

TEST(Crossbow, WorksThroughItsTargetsAndKeepsAimingAtTheLast) {
    CrossbowRig r(2);
    auto aimedAt = [&](int i) {
        // The bow faces away from its target (the bolt flies out backwards).
        const Vector3 back = -r.crossbow->crossbowTransform->Forward();
        // The crossbow stands at the origin, so a target's position is also the direction to it.
        const Vector3 to = eng::Vec3::Normalized(r.targets[size_t(i)]->GetTransform()->GetPosition());
        // This allows about 2.6 degrees of error. Seen from the origin the two targets are about
        // 18 degrees apart, a dot of about 0.95, so aiming at the wrong one fails.
        return glm::dot(back, to) > 0.999f;
    };
    EXPECT_TRUE(aimedAt(0));
    r.crossbow->NextTarget();
    r.world.StepSeconds(1.1f);
    EXPECT_TRUE(aimedAt(1));
    // A step past the last target neither wraps round to the first nor runs off the list.
    r.crossbow->NextTarget();
    r.world.StepSeconds(1.1f);
    EXPECT_EQ(r.crossbow->CurrentTargetIndex(), 1);
    EXPECT_TRUE(aimedAt(1));

    // ResetTarget replaces the first entry and starts over.
    r.crossbow->ResetTarget(r.targets[1]);
    EXPECT_EQ(r.crossbow->CurrentTargetIndex(), 0);
    // The index alone would also fit the old first entry; the pointer shows that it was replaced.
    EXPECT_EQ(r.crossbow->CurrentTarget(), r.targets[1]);
}

TEST(Crossbow, WithoutTargetsABoltHitReadsNoneAndNextTargetDoesNothing) {
    CrossbowRig r(0);
    GameObject* wall = GameObject::Create("Wall");
    wall->GetTransform()->SetPosition({0, 0, -3});
    wall->AddComponent<eng::BoxCollider>();
    r.crossbow->NextTarget();
    EXPECT_EQ(r.crossbow->CurrentTarget(), nullptr);
    // Unaimed, the bow faces +z and the bolt flies to -z.
    r.crossbow->Shoot();
    r.world.StepSeconds(1.5f);
    EXPECT_EQ(r.BoltParent(), wall->GetTransform());
    EXPECT_EQ(r.crossbow->CurrentTargetIndex(), 0);
}

TEST(Crossbow, AHitThroughAnotherColliderCompletesItsTargetAndKeepsTheAim) {
    CrossbowRig r(2);
    // A shield in front of the first target stands for the second.
    GameObject* shield = GameObject::Create("Shield");
    // The shield's near face is at z = 1.9 and the first target's at 2.8, so the bolt meets the
    // shield first.
    shield->GetTransform()->SetPosition({0, 0, 2});
    shield->AddComponent<eng::BoxCollider>()->size = {0.8f, 0.8f, 0.2f};
    shield->AddComponent<game::HitColliderWithActionObject>()->actionObject = r.targets[1];
    int hits = 0;
    // Starts as a real target, so a null below can only come from the handler.
    CrossbowHitActionObject* reported = r.targets[0];
    r.Bolt()->OnHit.Subscribe([&](CrossbowHitActionObject* t) {
        ++hits;
        reported = t;
    });
    r.crossbow->Shoot();
    r.world.StepSeconds(1.0f);
    EXPECT_EQ(r.completed, "Target1 ");
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(reported, nullptr) << "the hit names no target";
    EXPECT_EQ(r.BoltParent(), shield->GetTransform());
    EXPECT_TRUE(r.Bolt()->Body()->isKinematic);
    // The completed target is not the one aimed at, so the bow stays on Target0, which is still to
    // be hit.
    EXPECT_EQ(r.crossbow->CurrentTargetIndex(), 0);
}

// The pickup's event is raised directly in place of a hand. Its second call must not reach the
// target, which has already been told about this bolt.
TEST(Crossbow, TheTargetIsToldOnceWhenTheHandPullsItsBoltOut) {
    CrossbowRig r(1);
    int pulled = 0;
    r.targets[0]->OnHandReturn.AddListener([&] { ++pulled; });
    r.crossbow->Shoot();
    r.world.StepSeconds(1.0f);
    r.Bolt()->pickup->OnHandReturn.Invoke();
    r.Bolt()->pickup->OnHandReturn.Invoke();
    EXPECT_EQ(pulled, 1);
}

// With a reload of 2 s, the loaded bolt is hidden at 0.9 s, shown at 1.1 s, just past the middle,
// and the crossbow is ready by 2.1 s without a call to BoltReturned.
TEST(Crossbow, ShootAndReloadFiresFreshBoltsAndReloadsByItself) {
    CrossbowRig r(2, false);
    GameObject* loaded = GameObject::Create("Loaded", r.crossbow->crossbowTransform.Get());
    r.crossbow->boltOnCrossbow = loaded->GetTransform();
    GameObject* templ = MakeBolt("BoltTemplate", nullptr)->GetGameObject();
    // Switched off before a frame runs, so the template itself takes no part in the scene, while
    // the bolts made from it must be active to hit.
    templ->SetActive(false);
    r.crossbow->boltPrefab = templ;
    r.crossbow->_scale = {2, 2, 2};
    int reloads = 0, relayed = 0;
    r.crossbow->OnReload.AddListener([&] { ++reloads; });
    r.targets[0]->OnCrossBowReload.AddListener([&] { ++relayed; });

    r.crossbow->ShootAndReload();
    EXPECT_FALSE(loaded->ActiveSelf());
    r.crossbow->ShootAndReload(); // reloading
    r.world.StepSeconds(0.9f);
    EXPECT_EQ(r.completed, "Target0 ");
    EXPECT_FALSE(loaded->ActiveSelf());
    r.world.StepSeconds(0.2f);
    EXPECT_TRUE(loaded->ActiveSelf()) << "shown again half-way";
    EXPECT_EQ(reloads, 0);
    r.world.StepSeconds(1.0f);
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(relayed, 1);
    EXPECT_TRUE(r.crossbow->HasBolt());
    r.crossbow->ShootAndReload();
    r.world.StepSeconds(1.0f);
    EXPECT_EQ(r.completed, "Target0 Target1 ");

    int fired = 0;
    // The first shot stuck here, so a second bolt would mean that the call during the reload had
    // fired. The lossy scale includes the parents, so 2 also shows that sticking to the target did
    // not stretch the bolt.
    for (auto* bolt : r.targets[0]->GetGameObject()->GetComponentsInChildren<CrossbowBolt>()) {
        ++fired;
        EXPECT_NEAR(bolt->GetTransform()->GetLossyScale().x, 2.0f, 1e-4f);
    }
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(templ->ActiveSelf()) << "the template stays put away";
}

} // namespace
