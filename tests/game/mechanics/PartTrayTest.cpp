// Part trays: items laid on a hand's side take that hand's colour, stay
// blocked until the tray is in reach, and what is left is hidden when it leaves.

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/Pickup.h"
#include "game/mechanics/puzzle/DetailsForBridge.h"
#include "game/mechanics/puzzle/DetailsForPuzzle.h"
#include "support/TestWorld.h"

namespace {

using eng::GameObject;
using game::MechColor;
using game::Pickup;

// Sets up either kind of tray at its starting position with two loose items. The tray type is a
// parameter because both kinds offer the same fields and calls but are separate components.
template <class Tray>
struct TrayRig {
    eng::test::TestWorld world;
    Tray* tray = nullptr;
    Pickup* a = nullptr;
    Pickup* b = nullptr;

    TrayRig() {
        GameObject* go = GameObject::Create("Tray");
        tray = go->AddComponent<Tray>();
        tray->detailsRedHand = GameObject::Create("Red", go->GetTransform())->GetTransform();
        tray->detailsBlueHand = GameObject::Create("Blue", go->GetTransform())->GetTransform();
        tray->startPos = {-3, 1, 2};
        tray->midPos = {0, 1, 2};
        tray->endPos = {3, 1, 2};
        go->GetTransform()->SetLocalPosition(tray->startPos);
        a = Item("A");
        b = Item("B");
    }
    // The item begins hidden and blocked. A test can then tell SetDetails, which shows it, from
    // the end of the slide-in, which unblocks it.
    static Pickup* Item(const char* name) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<eng::MeshRenderer>();
        go->SetActive(false);
        auto* item = go->AddComponent<Pickup>();
        item->forcedBlock = true;
        return item;
    }
};

TEST(PartTray, SetDetailsLaysTheItemOnItsHandsSide) {
    TrayRig<game::DetailsForPuzzle> rig;
    // The item gets the other hand's colour and is completed beforehand, so the checks prove that
    // SetDetails recolours it and makes it usable again. Side 0 is red and side 1 is blue.
    rig.a->triggerColor = MechColor::blue;
    rig.a->TriggerComplete(false);
    rig.tray->SetDetails(rig.a, 0, false);
    EXPECT_EQ(rig.a->GetTransform()->GetParent(), rig.tray->detailsRedHand.Get());
    EXPECT_EQ(rig.a->triggerColor, MechColor::red);
    EXPECT_FALSE(rig.a->IsDeactivated());
    EXPECT_TRUE(rig.a->GetGameObject()->ActiveSelf());
    EXPECT_FLOAT_EQ(rig.a->GetTransform()->GetLocalEulerAngles().x, 90.0f);

    rig.tray->SetDetails(rig.b, 1, false);
    EXPECT_EQ(rig.b->GetTransform()->GetParent(), rig.tray->detailsBlueHand.Get());
    EXPECT_EQ(rig.b->triggerColor, MechColor::blue);

    // Another side number moves nothing and keeps the colour.
    rig.b->GetTransform()->SetParent(nullptr, true);
    // The item was taken off the tray just before, so a parent that is still null shows that side
    // 7 was ignored.
    rig.tray->SetDetails(rig.b, 7, false);
    EXPECT_EQ(rig.b->GetTransform()->GetParent(), nullptr);
    EXPECT_EQ(rig.b->triggerColor, MechColor::blue);
}

TEST(PartTray, ItemsStayBlockedUntilTheSlideInEnds) {
    TrayRig<game::DetailsForPuzzle> rig;
    rig.tray->SetDetails(rig.a, 0, false);
    rig.tray->SetDetails(rig.b, 1, false);
    rig.tray->MoveMidl(rig.a, rig.b);
    // The slide-in ends between 0.4 s and 0.6 s. Both items stay blocked before that moment and
    // are released after it.
    rig.world.StepSeconds(0.4f);
    EXPECT_TRUE(rig.a->forcedBlock);
    EXPECT_TRUE(rig.b->forcedBlock);
    EXPECT_FALSE(rig.tray->move); // only the slide-out counts as moving
    rig.world.StepSeconds(0.2f);
    EXPECT_FALSE(rig.a->forcedBlock);
    EXPECT_FALSE(rig.b->forcedBlock);
    EXPECT_EQ(rig.tray->GetTransform()->GetLocalPosition(), rig.tray->midPos);
}

TEST(PartTray, MoveEndHidesWhatIsLeftAndComesBackToRest) {
    TrayRig<game::DetailsForPuzzle> rig;
    rig.tray->SetDetails(rig.a, 0, false);
    rig.tray->SetDetails(rig.b, 1, false);
    rig.tray->MoveMidl(rig.a, rig.b);
    rig.world.StepSeconds(0.6f);
    // A hand took item A: it hangs on the hand now.
    GameObject* hand = GameObject::Create("Hand");
    // MoveEnd hides only items that still hang under the tray's sides. With its parent changed, A
    // no longer belongs to the tray and has to stay visible.
    rig.a->GetTransform()->SetParent(hand->GetTransform(), true);

    rig.tray->MoveEnd();
    rig.world.StepSeconds(0.3f);
    EXPECT_TRUE(rig.tray->move);
    // Halfway through the slide-out the leftover is still shown; it disappears only at the end.
    EXPECT_TRUE(rig.b->GetGameObject()->ActiveSelf());
    rig.world.StepSeconds(0.3f);
    EXPECT_FALSE(rig.tray->move);
    // After sliding out the tray rests at startPos and not at endPos, ready for the next slide-in.
    EXPECT_EQ(rig.tray->GetTransform()->GetLocalPosition(), rig.tray->startPos);
    EXPECT_FALSE(rig.b->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(rig.a->GetGameObject()->ActiveSelf());
}

TEST(PartTray, BridgeTrayTintsItemsForTheirHandButNotTheTnt) {
    TrayRig<game::DetailsForBridge> rig;
    auto red = std::make_unique<eng::Material>("Standard", "RedHand");
    auto blue = std::make_unique<eng::Material>("Standard", "BlueHand");
    auto own = std::make_unique<eng::Material>("Standard", "Tnt");
    rig.tray->radHand = red.get();
    rig.tray->blueHand = blue.get();
    auto* bRenderer = rig.b->GetComponent<eng::MeshRenderer>();
    // B gets a material of its own so that a tint would be noticed. The last argument of
    // SetDetails marks the TNT: it keeps its material but still takes the side's colour and
    // parent. A has no material set and must receive the blue one.
    bRenderer->SetSharedMaterial(own.get());

    rig.tray->SetDetails(rig.a, 1, false);
    EXPECT_EQ(rig.a->GetComponent<eng::MeshRenderer>()->GetSharedMaterial(), blue.get());
    rig.tray->SetDetails(rig.b, 0, true);
    EXPECT_EQ(bRenderer->GetSharedMaterial(), own.get());
    EXPECT_EQ(rig.b->triggerColor, MechColor::red);
    EXPECT_EQ(rig.b->GetTransform()->GetParent(), rig.tray->detailsRedHand.Get());
    // A tray of its own kind: a puzzle looking for the plain tray does not take it.
    EXPECT_EQ(rig.tray->GetGameObject()->GetComponent<game::DetailsForPuzzle>(), nullptr);
}

} // namespace
