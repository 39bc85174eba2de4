// The room effects: a replayable tween animation and the fading of a
// finished room's walls as the player walks on.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "game/framework/EventManager.h"
#include "game/framework/GameSignals.h"
#include "game/level/LevelTestRig.h"
#include "game/level/Stage.h"
#include "game/mechanics/effects/ColorSeparator.h"
#include "game/mechanics/effects/Flashing.h"
#include "game/mechanics/effects/TweenAnimationHelper.h"
#include "game/mechanics/effects/WallInvisibleHelper.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;

// Sets room effects going and reads back the positions, materials, light and sound calls they
// leave. The tests with a world build an object, run one frame so that its components start,
// trigger the effect and then step into or past its duration. For the wall fade the trigger is an
// event on the bus, after which the alpha follows the player's z from frame to frame. Material
// effects must change a renderer's own copy, so the wall and flashing tests also look at the
// shared material at the end.
TEST(Effects, RecratePlayAnimByIdPlaysOnlyOnce) {
    eng::test::TestWorld world(0.1f);
    GameObject* door = GameObject::Create("Door");
    auto* animation = door->AddComponent<eng::TweenAnimation>();
    animation->autoPlay = false;
    eng::TweenDescriptor open;
    open.kind = eng::TweenKind::LocalMove;
    open.endValue = {0, 2, 0};
    open.duration = 0.5f;
    open.id = "open";
    animation->animations.push_back(open);
    auto* helper = door->AddComponent<game::TweenAnimationHelper>();
    helper->animation = animation;
    helper->SetId("open");
    world.StepFrames(1);

    helper->RecratePlayAnimById();
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(door->GetTransform()->GetLocalPosition().y, 2.0f);
    // Put back by hand: had the second call played, the door would stand at 2 again after 0.6 s.
    door->GetTransform()->SetLocalPosition({0, 0, 0});
    helper->RecratePlayAnimById();
    world.StepSeconds(0.6f);
    EXPECT_FLOAT_EQ(door->GetTransform()->GetLocalPosition().y, 0.0f);
    // The replay that always rebuilds starts from where the door stands now.
    door->GetTransform()->SetLocalPosition({0, 1, 0});
    helper->RecreateAndPlayById("");
    // 0.3 s of a 0.5 s tween is still under way, so only a range is checked and the ease curve
    // does not matter.
    world.StepSeconds(0.3f);
    const float halfway = door->GetTransform()->GetLocalPosition().y;
    EXPECT_GT(halfway, 1.0f);
    EXPECT_LT(halfway, 2.0f);
}

// A room 10 long at z = 0 with two walls and the helper; the next standpoint lies at z = 12.
struct FadingRoom {
    FadingRoom() {
        room = GameObject::Create("Room_A");
        // The room stays off while it is filled, so the helper comes alive with its walls and its
        // event bus already in place.
        room->SetActive(false);
        auto* stage = room->AddComponent<game::Stage>();
        stage->stageLength = 10.0f;
        for (const char* name : {"LeftWall", "RightWall"}) {
            auto* wall = GameObject::Create(name, room->GetTransform())->AddComponent<eng::MeshRenderer>();
            // Both walls point to one material, so a fade written into the shared asset would show
            // up in the last checks of the test.
            wall->sharedMaterials = {eng::Ref<eng::Material>(&wallMaterial)};
            walls.push_back(wall);
        }
        helper = GameObject::Create("Fade", room->GetTransform())->AddComponent<game::WallInvisibleHelper>();
        leveltest::Inject(helper, &events);
        room->SetActive(true);
        player = GameObject::Create("Player")->GetTransform();
        finish = GameObject::Create("NextPoint")->GetTransform();
        finish->SetPosition({0, 0, 12});
        world.StepFrames(1);
    }
    void Moved(const std::string& roomName) {
        // The name decides whether the helper reacts: Room_A is its own room and starts the fade,
        // another name does not.
        game::MoveNextRoomEvent moved;
        moved.CurrentRoomName = roomName;
        moved.MovedPlayer = player;
        moved.FinishTransform = finish;
        events.Send(moved);
    }
    // The player at z; one frame.
    void At(float z) {
        player->SetPosition({0, 0, z});
        world.StepFrames(1);
    }
    float WallAlpha(size_t i) { return walls[i]->GetMaterial()->GetColor().a; }
    // Reads the renderer's slot, which holds the wall's own copy after the switch: it then says
    // Transparent while wallMaterial still says Standard.
    std::string WallShader(size_t i) { return walls[i]->GetSharedMaterial()->GetShader()->name; }

    // The bus and the material outlive the room, as services and assets do.
    game::EventManager events;
    eng::Material wallMaterial{"Standard", "Wall"};
    eng::test::TestWorld world;
    GameObject* room = nullptr;
    std::vector<eng::MeshRenderer*> walls;
    game::WallInvisibleHelper* helper = nullptr;
    eng::Transform* player = nullptr;
    eng::Transform* finish = nullptr;
};

TEST(Effects, WallInvisibleHelperFadesTheRoomAsThePlayerWalksToTheNextPoint) {
    FadingRoom r;
    EXPECT_EQ(r.helper->RendererCount(), 2);
    r.Moved("Room_B"); // another room's walk starts nothing
    // For its own room z = 9 would already give (1 + 2) / (5 + 2), about 0.43, so full alpha shows
    // that the event was ignored.
    r.At(9.0f);
    EXPECT_EQ(r.WallShader(0), "Standard");
    EXPECT_FLOAT_EQ(r.WallAlpha(0), 1.0f);

    r.At(5.0f); // maxDis (5) from the far end: full walls, nothing switched yet
    r.Moved("Room_A");
    r.At(5.0f);
    EXPECT_EQ(r.WallShader(0), "Standard");
    EXPECT_FLOAT_EQ(r.helper->Alpha(), 1.0f);
    r.At(8.0f); // 2 from the far end: (2 + 2) / (5 + 2)
    EXPECT_EQ(r.WallShader(1), "Transparent");
    EXPECT_FALSE(r.walls[1]->castShadows);
    EXPECT_NEAR(r.WallAlpha(1), 4.0f / 7.0f, 1e-5f);
    // The player is now 2 beyond the far end at z = 10, the shortest distance there is: (-2 + 2) /
    // (5 + 2) = 0.
    r.At(12.0f); // at the next standpoint: gone
    EXPECT_FLOAT_EQ(r.WallAlpha(0), 0.0f);
    EXPECT_FLOAT_EQ(r.WallAlpha(1), 0.0f);
    // The alpha comes from the position and not from a timer, so walking back gives (5 + 2) / (5 +
    // 2) = 1 again.
    r.At(5.0f); // walked back: shown again, still transparent
    EXPECT_FLOAT_EQ(r.WallAlpha(0), 1.0f);
    // Each wall faded its own copy; the shared material is untouched.
    EXPECT_EQ(r.wallMaterial.GetShader()->name, "Standard");
    EXPECT_FLOAT_EQ(r.wallMaterial.GetColor().a, 1.0f);
}

// The value is (distance - shortest) / (maxDis - shortest), held between 0 and 1. The first case
// would be 0 / 0 and needs an answer of its own; the second comes to -3 / 7 and is raised to 0,
// the third to 42 / 7 = 6 and is cut to 1.
TEST(Effects, WallInvisibleHelperVisibilityEdges) {
    using H = game::WallInvisibleHelper;
    EXPECT_FLOAT_EQ(H::Visibility(3.0f, 3.0f, 3.0f), 0.0f);   // maxDis equals the shortest distance
    EXPECT_FLOAT_EQ(H::Visibility(-5.0f, -2.0f, 5.0f), 0.0f); // beyond the finish
    EXPECT_FLOAT_EQ(H::Visibility(40.0f, -2.0f, 5.0f), 1.0f); // far back
}

TEST(Effects, FlashingPulsesItsOwnMaterialAndStopsBackAtTheStartColour) {
    // Declared before the world, so it is destroyed after it and outlives the renderer that points
    // to it.
    eng::Material shared{"Standard", "Beacon"};
    shared.SetColor(eng::Color(0.2f, 0.2f, 0.2f, 1));
    eng::test::TestWorld world(0.1f);
    GameObject* go = GameObject::Create("Beacon");
    go->AddComponent<eng::MeshRenderer>()->sharedMaterials = {eng::Ref<eng::Material>(&shared)};
    auto* light = GameObject::Create("BeaconLight")->AddComponent<eng::Light>();
    light->GetGameObject()->SetActive(false);
    // The light starts dark and switched off, so what is seen later comes from the flash.
    light->intensity = 0.0f;
    auto* flash = go->AddComponent<game::Flashing>();
    flash->_color = eng::Color(1, 1, 0, 1);
    flash->_light = light;
    flash->_intensityLight = 2.0f;
    world.StepFrames(1);
    flash->StartFlash();
    flash->StartFlash();     // ignored while flashing
    world.StepSeconds(1.5f); // past the peak, on the way back
    eng::Material* own = flash->FlashMaterial();
    EXPECT_NE(own, &shared);
    EXPECT_GT(own->GetColor().g, 0.4f);
    EXPECT_TRUE(light->GetGameObject()->ActiveSelf());
    // Half of the peak of 2: the pulse is about half-way back at 1.5 s. Green is then on its way
    // down from 1 to 0.2.
    EXPECT_NEAR(light->intensity, 1.0f, 0.1f);
    flash->StopFlash();
    // Stopping is not instant. The colour gets half a second to return to the stored start value,
    // and the light must be off by then.
    world.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(own->GetColor().g, 0.2f);
    EXPECT_FALSE(light->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(shared.GetColor().g, 0.2f);
}

TEST(Effects, ColorSeparatorMovesTheBoundaryWithItsSound) {
    eng::Material tank{"Standard", "Tank"};
    eng::test::TestWorld world(0.1f);
    GameObject* go = GameObject::Create("Tank");
    go->AddComponent<eng::MeshRenderer>()->sharedMaterials = {eng::Ref<eng::Material>(&tank)};
    auto* separator = go->AddComponent<game::ColorSeparator>();
    separator->targetY = 1.5f;
    int completed = 0;
    separator->OnComplete.AddListener([&] { ++completed; });
    world.StepFrames(1);
    // The argument is the duration: in 1 s the boundary goes from 0 to 1.5, so it is near 0.75 at
    // 0.5 s. The sound starts within this call, before a frame has run.
    separator->SetMaterialProperties(1.0f);
    const auto played = world.Audio().Calls("PlaySoundAt");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_EQ(played[0].group + "/" + played[0].variation + "@" + played[0].transform,
              "Effect/powerdUp@Tank");
    world.StepSeconds(0.5f);
    auto* r = go->GetComponent<eng::MeshRenderer>();
    EXPECT_NEAR(r->GetMaterial()->GetFloat("_Y"), 0.75f, 0.1f); // linear
    EXPECT_EQ(completed, 0);
    world.StepSeconds(0.6f);
    EXPECT_EQ(completed, 1);
    // The step runs to 1.1 s, past the end, yet the value stops exactly at targetY.
    EXPECT_FLOAT_EQ(r->GetMaterial()->GetFloat("_Y"), 1.5f);
    EXPECT_EQ(world.Audio().Calls("StopAllSoundsOfTransform").size(), 1u);
}

} // namespace
