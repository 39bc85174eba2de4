// The props of the fire-and-ice rooms: the balloon's cold timer and burst,
// the ice blocks' clips and events, the tank's cassette, the basin's and the
// pool's full events.

#include <gtest/gtest.h>

#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Pickup.h"
#include "game/mechanics/fireice/Ballon.h"
#include "game/mechanics/fireice/FireGun.h"
#include "game/mechanics/fireice/IceBlockInContainer.h"
#include "game/mechanics/fireice/IceBlockState.h"
#include "game/mechanics/fireice/IceBox.h"
#include "game/mechanics/fireice/Water.h"
#include "game/mechanics/fireice/WaterIceBlock.h"
#include "game/mechanics/fireice/WaterPool.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;

struct BalloonRig {
    eng::test::TestWorld world;
    // The rig owns the material, as the renderer is handed only a raw pointer.
    std::unique_ptr<eng::Material> skin = std::make_unique<eng::Material>("Transparent", "Skin");
    GameObject* room = GameObject::Create("Room");
    game::Ballon* balloon = nullptr;
    game::Pickup* cassette = nullptr;
    GameObject* holder = nullptr;
    game::FireGun* gun = GameObject::Create("Gun")->AddComponent<game::FireGun>();
    game::IceBox* box = GameObject::Create("Box")->AddComponent<game::IceBox>();
    int breaks = 0;

    // Furnishes a balloon at height 1 that can rise to 2, carrying a cassette and a holder as
    // children, with the gun and the box both aimed at it. The burst object is switched off
    // because it serves as a template to be cloned.
    BalloonRig() {
        GameObject* go = GameObject::Create("Balloon", room->GetTransform());
        go->GetTransform()->SetLocalPosition({0, 1, 0});
        go->AddComponent<eng::MeshRenderer>()->SetSharedMaterial(skin.get());
        balloon = go->AddComponent<game::Ballon>();
        balloon->endPos = {0, 2, 0};
        cassette = GameObject::Create("Cassette", go->GetTransform())->AddComponent<game::Pickup>();
        holder = GameObject::Create("Holder", go->GetTransform());
        balloon->pickupCasset = cassette;
        balloon->holders.emplace_back(holder);
        GameObject* burst = GameObject::Create("Burst", room->GetTransform());
        burst->SetActive(false);
        balloon->breakingObj = burst;
        // The listener keeps the address of this rig, so a rig must not be copied or moved.
        balloon->OnBreak.AddListener([this] { ++breaks; });
        gun->water = balloon;
        box->water = balloon;
        // One frame runs first, so the tests begin with components that have already been through
        // a frame.
        world.StepFrames(1);
    }
    // A burst balloon is switched off, not destroyed, which is why its pointer can still be read
    // afterwards.
    bool Gone() const { return !balloon->GetGameObject()->ActiveSelf(); }
};

// Five seconds is well past the 2.8 s cold time, so the timer cannot be running without cold.
TEST(Ballon, AFreshBalloonLeftAloneStays) {
    BalloonRig r;
    EXPECT_FLOAT_EQ(r.balloon->FrostTime(), 2.8f);
    r.world.StepSeconds(5.0f);
    EXPECT_FALSE(r.Gone());
    EXPECT_EQ(r.breaks, 0);
}

TEST(Ballon, ColdAloneBurstsItAndWhatItCarriedStaysUnderItsParent) {
    BalloonRig r;
    r.box->StartFrost();
    // 2.7 s is just short of the 2.8 s limit and the next step brings the total to 2.85 s, so the
    // burst is pinned between the two.
    r.world.StepSeconds(2.7f);
    EXPECT_FALSE(r.Gone());
    r.world.StepSeconds(0.15f);
    EXPECT_TRUE(r.Gone());
    EXPECT_EQ(r.breaks, 1);
    // The carried objects must move up to the room before the balloon is switched off for good, or
    // they would vanish with it.
    EXPECT_EQ(r.cassette->GetTransform()->GetParent(), r.room->GetTransform());
    EXPECT_EQ(r.holder->GetTransform()->GetParent(), r.room->GetTransform());
    eng::Transform* burst = r.room->GetTransform()->Find("Burst(Clone)");
    ASSERT_NE(burst, nullptr);
    EXPECT_TRUE(burst->GetGameObject()->ActiveSelf());
    // The clone appears at the balloon's own height, still 1 because nothing has heated it.
    EXPECT_FLOAT_EQ(burst->GetPosition().y, 1.0f);
}

TEST(Ballon, HeatRefillsTheColdTimeAndLiftsIt) {
    BalloonRig r;
    r.box->StartFrost();
    // This uses up 2.0 s and leaves 0.8 s. Surviving 2.7 s of cold after the flame goes out is
    // possible only because the timer was refilled to 2.8 s.
    r.world.StepSeconds(2.0f);
    r.gun->StartFire(); // both: the timer is full again and stops
    r.world.StepSeconds(3.0f);
    EXPECT_FLOAT_EQ(r.balloon->FrostTime(), 2.8f);
    r.gun->StopFire(); // cold alone again
    r.world.StepSeconds(2.7f);
    EXPECT_FALSE(r.Gone());
    r.world.StepSeconds(0.2f);
    EXPECT_TRUE(r.Gone());

    BalloonRig lift;
    lift.balloon->progressSpeed = 0.5f; // 2 units a second
    lift.gun->StartFire();
    lift.world.StepSeconds(0.55f);
    // The way from 1 to 2 takes 0.5 s at this speed. The exact match after 0.55 s shows that the
    // balloon halts at endPos and does not overshoot.
    EXPECT_FLOAT_EQ(lift.balloon->GetTransform()->GetLocalPosition().y, 2.0f);
    lift.world.StepSeconds(0.5f);
    EXPECT_NEAR(lift.balloon->GetComponent<eng::MeshRenderer>()->GetMaterial()->GetColor().a, 0.5f, 1e-4f);
}

TEST(Ballon, AStartFrostTimeThatStopsItsReturnIsReported) {
    eng::test::TestWorld world;
    GameObject* go = GameObject::Create("Balloon");
    go->AddComponent<eng::MeshRenderer>();
    auto* balloon = go->AddComponent<game::Ballon>();
    balloon->startFrostTime = 3.8f;
    // This has to be an ASSERT, since the next line reads the first entry and an empty list has
    // none.
    ASSERT_EQ(balloon->CheckData().size(), 1u);
    EXPECT_EQ(balloon->CheckData()[0].field, "startFrostTime");
    balloon->startFrostTime = 2.8f;
    EXPECT_TRUE(balloon->CheckData().empty());
}

// A one-second ice clip driven by "Speed": IceFullSoled at its start, IceSoled half-way, IceMelted at its
// end. Events fire when passed either way, and at the time a restart enters the clip.
struct IceClip {
    // The controller stores the address of this clip, and animators store the address of the
    // controller, so the rig must stay where it was built.
    eng::AnimationClip clip{"Ice"};
    eng::AnimatorController controller{"IceController"};
    IceClip() {
        clip.events.resize(3);
        clip.events[0].time = 0.0f;
        clip.events[0].functionName = "IceFullSoled";
        clip.events[1].time = 0.5f;
        clip.events[1].functionName = "IceSoled";
        clip.events[2].time = 1.0f;
        clip.events[2].functionName = "IceMelted";
        controller.parameters.resize(1);
        controller.parameters[0].name = "Speed";
        controller.states.resize(1);
        controller.states[0].name = "Melt";
        controller.states[0].clip = &clip;
        // The block sets the playing speed through this parameter, which lets one clip serve for
        // melting forward and freezing backward.
        controller.states[0].speedParameter = "Speed";
    }
    // A prop of kind T on an inactive object whose animator plays this clip; activate it when furnished.
    template <class T>
    T* Prop() {
        GameObject* go = GameObject::Create("Block");
        // Kept inactive so that a test can fill in the prop's fields before the object comes to
        // life; the test must then call SetActive(true) itself.
        go->SetActive(false);
        auto* anim = go->AddComponent<eng::Animator>();
        anim->controller = &controller;
        T* prop = go->AddComponent<T>();
        prop->_anim = anim;
        return prop;
    }
};

TEST(IceBlockState, ItsOwnAnimationEventsCountAndAFullFreezeWithTheEnemyMakesTheNextHeatABlast) {
    eng::test::TestWorld world;
    IceClip ice;
    auto* block = ice.Prop<game::IceBlockState>();
    GameObject* go = block->GetGameObject();
    // The wire has one unit to travel, so it arrives within the 1.2 s stepped below.
    block->endPos = {1, 0, 0};
    auto* wire = GameObject::Create("Wire")->AddComponent<game::Pickup>();
    block->_wirePickup = wire;
    GameObject* effect = GameObject::Create("Effect");
    effect->SetActive(false);
    block->_prefabParticleDestroy = effect;
    int melted = 0, soled = 0;
    block->OnMelted.AddListener([&] { ++melted; });
    block->OnSoled.AddListener([&] { ++soled; });
    // The fields and listeners are in place by now, since activation may already run the block's
    // set-up.
    go->SetActive(true);
    ASSERT_EQ(block->clip.Get(), &ice.clip); // solid, with its first clip, from creation
    world.StepFrames(1);

    block->isFire = true;
    block->Heat(); // melts forward; the wire is drawn out at 1 unit a second
    world.StepSeconds(1.2f);
    EXPECT_EQ(melted, 1);
    // The forward run passes the half-way mark once and the end once, giving one count of each.
    EXPECT_EQ(soled, 1);
    EXPECT_FLOAT_EQ(wire->GetTransform()->GetLocalPosition().x, 1.0f);
    EXPECT_FALSE(block->IceBlast()); // frozen full, but without the enemy

    block->SetEnemyInIce(true);
    block->isFire = false;
    block->isFrost = true;
    block->Frost(); // freezes backward from the clip's end, not from past it
    // Going backward from 1.0, the clip stands at 0.7 after this step. Entering at the end has
    // fired IceMelted a second time, while the half-way mark is still ahead.
    world.StepSeconds(0.3f);
    EXPECT_EQ(melted, 2);
    EXPECT_EQ(soled, 1);
    world.StepSeconds(0.9f);
    EXPECT_EQ(soled, 2);
    // The 1.2 s in total takes the clip past 0.5 and down to its start, where IceFullSoled now
    // finds the enemy inside. The same event came earlier without the enemy and armed nothing.
    EXPECT_TRUE(block->IceBlast());

    block->isFrost = false;
    block->isFire = true;
    block->Heat(); // the blast: a 1 s shake, then the effect and the block is gone
    world.StepSeconds(0.9f);
    EXPECT_TRUE(go->ActiveSelf());
    EXPECT_FALSE(effect->ActiveSelf());
    world.StepSeconds(0.2f);
    EXPECT_FALSE(go->ActiveSelf());
    // The effect object itself is switched on here, unlike the balloon's burst, which is cloned.
    EXPECT_TRUE(effect->ActiveSelf());
}

TEST(IceBlockInContainer, WaterAlreadyAboveTheFullMarkArrivesAtOnce) {
    eng::test::TestWorld world;
    IceClip ice;
    auto* block = ice.Prop<game::IceBlockInContainer>();
    GameObject* go = block->GetGameObject();
    eng::Transform* water = GameObject::Create("Water")->GetTransform();
    // Height and scale both start above the values expected after heating, so the water has to
    // drop to them.
    water->SetLocalPosition({0, 0.7f, 0});
    water->SetLocalScale({1, 1.8f, 1});
    block->_water = water;
    block->_weight = GameObject::Create("Weight")->GetTransform();
    block->_endPos = {0, -2, 0};
    int melted = 0;
    block->OnMelted.AddListener([&] { ++melted; });
    go->SetActive(true);
    world.StepFrames(1);
    block->isFire = true;
    block->Heat();
    // A single frame is enough for both values; a gradual move would not have arrived yet.
    world.StepFrames(1);
    EXPECT_NEAR(water->GetLocalPosition().y, 0.309f, 1e-5f);
    EXPECT_NEAR(water->GetLocalScale().y, 1.05f, 1e-5f);
    world.StepSeconds(1.1f);
    EXPECT_EQ(melted, 1);
    // Unlike the water, the weight travels gradually: after about 1.1 s it is a little over
    // half-way to -2. The tolerance allows for the extra frame.
    EXPECT_NEAR(block->_weight->GetLocalPosition().y, -1.1f, 0.05f); // 1 unit a second
}

TEST(Water, TheCassetteStaysBlockedInHeatAndColdAndTheTankEmptiesToANewSolid) {
    eng::test::TestWorld world;
    GameObject* go = GameObject::Create("Tank");
    auto* tank = go->AddComponent<game::Water>();
    tank->_renderer = go->AddComponent<eng::MeshRenderer>();
    tank->endPos = {0, 1, 0};
    auto* cassette = GameObject::Create("Cassette")->AddComponent<game::Pickup>();
    tank->pickupCasset = cassette;
    int empty = 0;
    tank->OnEmpty.AddListener([&] { ++empty; });
    world.StepFrames(1);
    tank->isFrost = true;
    tank->Frost();
    EXPECT_TRUE(cassette->forcedBlock);
    world.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(go->GetTransform()->GetLocalPosition().y, 1.0f);
    // Clears the block set by the cold, so that the check after Heat proves that heat sets it
    // again.
    cassette->RemoveBlocks();
    tank->isFrost = false;
    tank->isFire = true;
    tank->Heat();
    EXPECT_TRUE(cassette->forcedBlock);
    // With fire on and frost off, Heat carries a solid straight through to gas, so this is the gas
    // phase. It is kept only to compare addresses.
    const game::IWaterState* gas = tank->State();
    world.StepSeconds(1.1f);
    EXPECT_EQ(empty, 1);
    EXPECT_NE(tank->State(), gas); // a new solid phase
}

TEST(WaterIceBlock, OnFullNeedsTheIceGoneAndTheDoorOpenAndComesOncePerArrival) {
    struct Case {
        bool haveIce, doorOpen;
        int fulls;
    };
    // The water must reach its end position in all three cases, so a missing OnFull is due to the
    // ice or the door and not to an unfinished move.
    for (const Case& c : {Case{true, true, 0}, Case{false, false, 0}, Case{false, true, 1}}) {
        SCOPED_TRACE(std::string(c.haveIce ? "ice " : "no ice ") + (c.doorOpen ? "door open" : "door shut"));
        eng::test::TestWorld world;
        GameObject* go = GameObject::Create("Basin");
        auto* basin = go->AddComponent<game::WaterIceBlock>();
        basin->endPos = {0, 1, 0};
        basin->isHaveIce = c.haveIce;
        basin->isDoorOpen = c.doorOpen;
        basin->SetWater(true);
        int fulls = 0;
        basin->OnFull.AddListener([&] { ++fulls; });
        world.StepFrames(1);
        // Only the flag is set and no impulse is sent, so the basin must act on the flag itself.
        // Three seconds of restarts may still give just one OnFull.
        basin->isFrost = true; // held on: the move starts again every frame
        world.StepSeconds(3.0f);
        EXPECT_FLOAT_EQ(go->GetTransform()->GetLocalPosition().y, 1.0f);
        EXPECT_EQ(fulls, c.fulls);
    }
}

TEST(WaterPool, AddingWaterRaisesOnlyOnFullWaterAndFreezingBoth) {
    eng::test::TestWorld world;
    auto make = [] {
        GameObject* go = GameObject::Create("Pool");
        auto* pool = go->AddComponent<game::WaterPool>();
        pool->_renderer = go->AddComponent<eng::MeshRenderer>();
        pool->endPos = {0, 0.5f, 0};
        return pool;
    };
    // Both pools write to one list, so it checks the order too: OnFull must come before
    // OnFullWater on the frozen pool.
    std::vector<std::string> events;
    game::WaterPool* filled = make();
    game::WaterPool* frozen = make();
    filled->OnFull.AddListener([&] { events.push_back("filled:full"); });
    filled->OnFullWater.AddListener([&] { events.push_back("filled:water"); });
    frozen->OnFull.AddListener([&] { events.push_back("frozen:full"); });
    frozen->OnFullWater.AddListener([&] { events.push_back("frozen:water"); });
    world.StepFrames(1);
    filled->AddWater();
    // Half a unit is covered within 0.6 s. Both pools live through both waits, so a stray event
    // from the idle one would also show up in the list.
    world.StepSeconds(0.6f);
    frozen->isFrost = true;
    frozen->Frost();
    world.StepSeconds(0.6f);
    EXPECT_EQ(events, (std::vector<std::string>{"filled:water", "frozen:full", "frozen:water"}));
}

} // namespace
