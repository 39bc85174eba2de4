// Magnets and aiming on Bullet: the aim volume's count, the electromagnet's
// catching window and the gate that lets a prop complete.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/magnets/AimTarget.h"
#include "game/mechanics/magnets/AimTriggerHelper.h"
#include "game/mechanics/magnets/MagnetCollisionActivate.h"
#include "game/mechanics/magnets/MagnetObject.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using eng::Vector3;

// Moves spheres in and out of trigger boxes and checks how the aim helper, the electromagnet and
// the gate respond. Triggers react only when the world steps, so each move is followed by frames
// before a result is read. Balls that have to fly are dynamic and are placed through their
// Rigidbody; the others are kinematic and are moved through their Transform. The magnet catches a
// prop only inside a window opened by Magnetize, while the gate leaves the prop where it is and
// switches its canComplete.
eng::Rigidbody* Body(const std::string& name, Vector3 at, bool kinematic) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    go->AddComponent<eng::SphereCollider>()->radius = 0.2f;
    auto* body = go->AddComponent<eng::Rigidbody>();
    body->useGravity = false;
    body->isKinematic = kinematic;
    return body;
}

GameObject* Volume(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->GetTransform()->SetPosition(at);
    go->AddComponent<eng::BoxCollider>()->isTrigger = true;
    return go;
}

// The count is tested first and lowered after: 1 lets a ball through and becomes 0, 0 lets one
// through and becomes -1, and the third is refused, so countAim + 1 balls are aimed. With isLoop
// even -1 lets all three through.
struct AimCase {
    int countAim;
    bool isLoop;
    int aimed; // of three that fly through
};

TEST(Magnets, AimTriggerHelperTestsItsCountBeforeLowering) {
    const AimCase cases[] = {{1, false, 2}, {0, false, 1}, {-1, false, 0}, {-1, true, 3}};
    for (const AimCase& c : cases) {
        SCOPED_TRACE("countAim " + std::to_string(c.countAim) + (c.isLoop ? " loop" : ""));
        eng::test::TestWorld world(0.02f);
        auto* helper = Volume("Aim", {0, 0, 0})->AddComponent<game::AimTriggerHelper>();
        GameObject* point = GameObject::Create("Basket");
        point->GetTransform()->SetPosition({0, 5, 0});
        helper->_pontTarget = point->GetTransform();
        helper->_speed = 2.0f;
        helper->countAim = c.countAim;
        helper->isLoop = c.isLoop;
        std::vector<eng::Rigidbody*> balls;
        for (int i = 0; i < 3; ++i) {
            // The balls wait at x = 3, 6 and 9, clear of the volume, so none enters before its
            // turn.
            balls.push_back(Body("Ball", {float(i) * 3.0f + 3.0f, 0, 0}, false));
            balls.back()->GetGameObject()->AddComponent<game::AimTarget>();
        }
        Body("Plain", {-3, 0, 0}, false); // without an AimTarget: never aimed, counts nothing
        world.StepFrames(1);
        for (eng::Rigidbody* ball : balls) {
            // One frame inside and one outside for each ball, so they enter one at a time and the
            // count is used up in a known order.
            ball->SetPosition({0, 0, 0});
            world.StepFrames(1);
            ball->SetPosition({0, -20, 0}); // out again
            world.StepFrames(1);
        }
        int aimed = 0;
        // The basket is straight above, so an aimed ball gets the velocity (0, 2, 0) and keeps it,
        // having no gravity. A refused ball stays at 0.
        for (eng::Rigidbody* ball : balls)
            if (ball->GetVelocity().y > 1.9f) ++aimed;
        EXPECT_EQ(aimed, c.aimed);
    }
}

// An electromagnet volume at the origin pulling to a holder at (0, 2, 0), and a prop of the contract.
struct Electromagnet {
    Electromagnet() {
        GameObject* holder = GameObject::Create("Holder");
        holder->GetTransform()->SetPosition({0, 2, 0});
        place = GameObject::Create("Place", holder->GetTransform())->GetTransform();
        // This puts the place at world height 2 - 0.5 = 1.5. A caught prop takes the same local
        // offset under it and so ends at height 1.
        place->SetLocalPosition({0, -0.5f, 0});
        magnet = Volume("Magnet", {0, 0, 0})->AddComponent<game::MagnetObject>();
        magnet->magnetizedTransform = place;
        magnet->electro = GameObject::Create("Electro");
        magnet->electro->SetActive(false);
        key = Body("Key", {5, 0, 0}, true)->GetGameObject()->AddComponent<game::ActionObject>();
        key->type = game::ActionType::completeEvent;
        key->OnComplete.AddListener([this] { ++completed; });
        // Lets the components start while the key is still outside the volume at x = 5.
        world.StepFrames(1);
    }
    // Built before the constructor's body runs, which already creates objects in it.
    eng::test::TestWorld world{0.02f};
    eng::Transform* place = nullptr;
    game::MagnetObject* magnet = nullptr;
    game::ActionObject* key = nullptr;
    int completed = 0;
};

TEST(Magnets, MagnetizeOpensARestartableWindowForOneCatch) {
    Electromagnet m;
    m.magnet->Magnetize();
    EXPECT_TRUE(m.magnet->electro->ActiveSelf());
    m.world.StepSeconds(0.3f);
    m.magnet->Magnetize(); // restarts the window
    // 0.6 s after the first call the window is still open, yet below it has closed 0.55 s after
    // the second. The first window alone would therefore be over by now, so the second call did
    // restart it.
    m.world.StepSeconds(0.3f);
    EXPECT_TRUE(m.magnet->IsMagnetize());
    m.world.StepSeconds(0.25f);
    EXPECT_FALSE(m.magnet->IsMagnetize());
    EXPECT_FALSE(m.magnet->electro->ActiveSelf());
    // The key comes in with the window closed: not caught.
    m.key->GetTransform()->SetPosition({0.1f, 0, 0});
    m.world.StepFrames(3);
    EXPECT_EQ(m.key->GetTransform()->GetParent(), nullptr);
    // The key already lies inside when the window opens, so being there is enough and no new entry
    // is needed.
    m.magnet->Magnetize();
    m.world.StepSeconds(0.6f);
    EXPECT_EQ(m.key->GetTransform()->GetParent(), m.place);
    // Pulled to the holder's own local position under it, and completed on arrival.
    EXPECT_NEAR(glm::length(m.key->GetTransform()->GetLocalPosition() - Vector3(0, -0.5f, 0)), 0.0f, 1e-4f);
    EXPECT_EQ(m.completed, 1);
    m.world.StepSeconds(1.0f);
    EXPECT_EQ(m.completed, 1); // not pulled again without another Magnetize
}

TEST(Magnets, ANonContractColliderUsesUpTheWindow) {
    Electromagnet m;
    Body("Stone", {0.1f, 0, 0}, true);
    // The stone is inside before the window opens, as the key was in its second try.
    m.world.StepFrames(1);
    m.magnet->Magnetize();
    // Two frames are 0.04 s, while an undisturbed window is still open after 0.3 s. So the stone
    // closed it and not the time.
    m.world.StepFrames(2);
    EXPECT_FALSE(m.magnet->IsMagnetize());
    EXPECT_FALSE(m.magnet->electro->ActiveSelf());
    m.key->GetTransform()->SetPosition({-0.1f, 0, 0});
    m.world.StepSeconds(0.6f);
    EXPECT_EQ(m.key->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(m.completed, 0);
}

TEST(Magnets, GateLetsThePropCompleteOnlyWhileItsTargetIsInside) {
    eng::test::TestWorld world(0.02f);
    auto* prop = GameObject::Create("Door")->AddComponent<game::ActionObject>();
    prop->type = game::ActionType::completeEvent;
    int completed = 0;
    prop->OnComplete.AddListener([&] { ++completed; });
    auto* gate = Volume("Gate", {0, 0, 0})->AddComponent<game::MagnetCollisionActivate>();
    eng::Rigidbody* ball = Body("Ball", {4, 0, 0}, true);
    eng::Rigidbody* stone = Body("Stone", {-4, 0, 0}, true);
    gate->waitedTarget = ball->GetGameObject();
    gate->actionObj = prop;
    world.StepFrames(1);
    // The stone's entry is over before canComplete is lowered, so the next part tests a collider
    // that is already inside and only moves.
    stone->GetTransform()->SetPosition({0, 0, 0});
    world.StepFrames(2);
    prop->canComplete = false;                        // closed until the ball is in
    stone->GetTransform()->SetPosition({0, 0, 0.2f}); // another collider moving about changes nothing
    world.StepFrames(2);
    prop->TryComplete();
    EXPECT_EQ(completed, 0);
    ball->GetTransform()->SetPosition({0, 0, 0});
    world.StepFrames(2);
    prop->TryComplete();
    EXPECT_EQ(completed, 1);
    // The ball leaves while the stone is still inside. Only waitedTarget counts, so the prop
    // closes again.
    ball->GetTransform()->SetPosition({4, 0, 0});
    world.StepFrames(2);
    prop->TryComplete();
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(prop->canComplete);
}

} // namespace
