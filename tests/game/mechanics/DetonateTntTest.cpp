// A charge that blows up: camera shake through the level controller, a
// copy of the explosion left for 10 s, the charge gone, and a fresh charge
// at its start point when it respawns.

#include <gtest/gtest.h>

#include <vector>

#include "MechanicsRig.h"
#include "engine/core/World.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/mechanics/props/DetonateTnt.h"

namespace {

using namespace mechtest;
using game::DetonateTnt;

// Detonates a charge once without and once with respawn, then inspects the scene shortly after and
// again 10 s later. The rig lays out an inactive explosion, a start point and the charge; after
// Start the test works on the live objects it looks up by name. Explosion, charge and start point
// differ in position or turn, so a copy that takes its pose from the wrong one fails. The charge's
// raw pointer may be used only until the first step after the detonation.
class TntRig : public RoomRig {
public:
    explicit TntRig(bool respawn) {
        GameObject* fx = Object("Explosion");
        fx->GetTransform()->SetLocalEulerAngles({0, 90, 0});
        fx->AddComponent<eng::ParticleSystem>();
        fx->SetActive(false);
        GameObject* start = Object("Start");
        start->GetTransform()->SetLocalPosition({1, 0.5f, 3});
        GameObject* charge = Object("Tnt");
        charge->GetTransform()->SetLocalPosition({-1, 0.5f, 3});
        charge->GetTransform()->SetLocalEulerAngles({0, 45, 0});
        auto* tnt = charge->AddComponent<DetonateTnt>();
        tnt->explose = fx->GetComponent<eng::ParticleSystem>();
        tnt->isRespawn = respawn;
        tnt->startPos = start->GetTransform();
    }
    // The live copies of the explosion template (the template itself stays inactive).
    static std::vector<eng::ParticleSystem*> Blasts() {
        return eng::FindObjectsOfType<eng::ParticleSystem>();
    }
};

TEST(DetonateTnt, BlowsUpLeavesItsExplosionAndComesBackWhenAsked) {
    for (bool respawn : {false, true}) {
        SCOPED_TRACE(respawn ? "respawns" : "once");
        TntRig r(respawn);
        r.Start();
        auto* tnt = r.Live<DetonateTnt>("Tnt");
        ASSERT_NE(tnt, nullptr);
        const eng::Vector3 at = tnt->GetTransform()->GetPosition();
        // At 5 s long this tween is still running at the detonation, which has to stop it before
        // its object goes. No frame runs in between, so the charge is still at the stored
        // position.
        eng::Tweens::Move(tnt->GetTransform(), at + eng::Vector3{0, 1, 0}, 5.0f);
        // A Ref reads as null once its object is destroyed, which a raw pointer would not.
        eng::Ref<eng::GameObject> charge = tnt->GetGameObject();

        tnt->DestructIteration();
        EXPECT_FALSE(eng::Tweens::IsTweening(tnt->GetTransform()));
        r.Step(0.1f);
        EXPECT_TRUE(charge == nullptr);
        EXPECT_TRUE(eng::Tweens::IsTweening(r.rig.player->GetTransform()->Find("Pivot")));
        ASSERT_EQ(r.Blasts().size(), size_t(1));
        eng::GameObject* blast = r.Blasts()[0]->GetGameObject();
        EXPECT_EQ(blast->GetName(), "Explosion(Clone)");
        EXPECT_LT(eng::Vec3::Distance(blast->GetTransform()->GetPosition(), at), 1e-4f);
        // 90 degrees is the template's own turn; 45 would mean that the charge's was used.
        EXPECT_NEAR(blast->GetTransform()->GetEulerAngles().y, 90.0f, 1e-3f);

        eng::GameObject* copy = r.LiveObject("Start/Tnt(Clone)");
        EXPECT_EQ(copy != nullptr, respawn);
        if (copy) {
            EXPECT_LT(eng::Vec3::Distance(copy->GetTransform()->GetPosition(),
                                          r.LiveObject("Start")->GetTransform()->GetPosition()),
                      1e-4f);
            EXPECT_NEAR(eng::Quat::Angle(copy->GetTransform()->GetRotation(), eng::Quat::identity), 0.0f,
                        1e-3f);
            EXPECT_NE(copy->GetComponent<DetonateTnt>(), nullptr);
        }
        // With the 0.1 s above this makes 10.1 s, just past the explosion's life.
        r.Step(10.0f);
        EXPECT_TRUE(r.Blasts().empty());
    }
}

} // namespace
