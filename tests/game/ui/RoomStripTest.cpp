#include <gtest/gtest.h>

#include <string>

#include "UiRig.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/LevelsProgress.h"

using namespace game;
using eng::GameObject;

namespace {

// A strip of `rooms` indicators, each with its room image, completed mark and outline.
LevelsProgress* MakeStrip(int rooms) {
    GameObject* root = GameObject::Create("Strip");
    auto* strip = root->AddComponent<LevelsProgress>();
    strip->progressBar = GameObject::Create("Bar", root->GetTransform())->AddComponent<eng::Image>();
    strip->floorText = GameObject::Create("Floor", root->GetTransform())->AddComponent<eng::Text>();
    strip->canvasGroup = root->AddComponent<eng::CanvasGroup>();
    strip->compliteRoom.Indecator = eng::Color{0, 1, 0, 1};
    strip->activeRoom.Indecator = eng::Color{1, 1, 0, 1};
    strip->notActiveRoom.Indecator = eng::Color{0.5f, 0.5f, 0.5f, 1};
    for (int i = 0; i < rooms; ++i) {
        GameObject* go = GameObject::Create("Room" + std::to_string(i), root->GetTransform());
        LevelsProgressIndicator room;
        room.roomImage = go->AddComponent<eng::Image>();
        room.completedIcon = GameObject::Create("Done", go->GetTransform())->AddComponent<eng::Image>();
        room.outline = GameObject::Create("Outline", go->GetTransform())->AddComponent<eng::Image>();
        strip->indicators.push_back(room);
    }
    return strip;
}

// The bar fills by rooms over the strip's own count (five or three), never past full; finished rooms are
// marked and the current one lit.
TEST(RoomStrip, FillsByRoomsOverItsIndicatorCount) {
    for (int rooms : {5, 3}) {
        SCOPED_TRACE(std::to_string(rooms) + " rooms");
        uitest::UiRig rig;
        LevelsProgress* strip = MakeStrip(rooms);
        for (int s = 0; s <= 4; ++s) {
            SCOPED_TRACE("room " + std::to_string(s));
            strip->RoomStart(s);
            rig.world.StepSeconds(0.2f);
            const int current = std::min(s, rooms - 1);
            EXPECT_FLOAT_EQ(strip->progressBar->GetFillAmount(), float(current) / float(rooms));
            for (int i = 0; i < rooms; ++i) {
                EXPECT_EQ(strip->indicators[i].completedIcon->GetGameObject()->ActiveSelf(), i < current)
                    << i;
                const eng::Color want = i < current    ? strip->compliteRoom.Indecator
                                        : i == current ? strip->activeRoom.Indecator
                                                       : strip->notActiveRoom.Indecator;
                EXPECT_EQ(strip->indicators[i].roomImage->GetColor(), want) << i;
            }
            strip->RoomFinish(s); // past the last indicator: ignored
            rig.world.StepSeconds(1.6f);
            const int done = s < rooms ? s + 1 : current;
            EXPECT_FLOAT_EQ(strip->progressBar->GetFillAmount(), float(done) / float(rooms));
        }
    }
}

// A stage start types "floor {n + 1}", the first letter at once and one more every 0.1 s of game time;
// the next floor fades the strip out and empties the text; a bonus level hides it.
TEST(RoomStrip, TypesTheFloorNameAndFadesBetweenFloors) {
    uitest::UiRig rig;
    LevelsProgress* strip = MakeStrip(5);
    strip->StageStart(2);
    EXPECT_EQ(strip->FloorTextValue(), "floor 3");
    EXPECT_EQ(strip->floorText->GetText(), "f");
    rig.world.StepSeconds(0.25f);
    EXPECT_EQ(strip->floorText->GetText(), "flo");
    rig.world.StepSeconds(0.4f);
    EXPECT_EQ(strip->floorText->GetText(), "floor 3");
    rig.world.StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(strip->canvasGroup->alpha, 1.0f);

    strip->NextFloor();
    rig.world.StepSeconds(1.1f);
    EXPECT_FLOAT_EQ(strip->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(strip->floorText->GetText(), "");
    strip->BonusLevelStart();
    EXPECT_FALSE(strip->GetGameObject()->ActiveSelf());
}

TEST(RoomStrip, AStripWithoutIndicatorsIsNamed) {
    uitest::UiRig rig;
    LevelsProgress* strip = MakeStrip(0);
    bool named = false;
    for (const auto& issue : strip->CheckData())
        named |= issue.field == "indicators";
    EXPECT_TRUE(named);
    strip->RoomStart(2); // no crash, no fill
    rig.world.StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(strip->progressBar->GetFillAmount(), 0.0f);
}

} // namespace
