/*
 * Carries an item through one deal on the tray. Place puts it on a side's anchor and gives it that
 * hand's colour, SlideIn lifts the blocks on arrival, and SlideOut hides what is left once the
 * tray has gone. Both slides return at once and finish in a tween callback, so the callbacks hold
 * Refs and test them before use.
 */
#include "game/mechanics/puzzle/PartTray.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "game/level/Pickup.h"

namespace game::part_tray {

namespace {
constexpr float SlideSeconds = 0.5f;

// Hides direct children but leaves them parented, so the child count stays fixed during the loop.
// A null anchor is skipped.
void HideChildren(eng::Transform* anchor) {
    if (!anchor) return;
    for (int i = 0; i < anchor->GetChildCount(); ++i)
        anchor->GetChild(i)->GetGameObject()->SetActive(false);
}
} // namespace

std::vector<eng::DataIssue> CheckAnchors(const eng::Transform* redAnchor, const eng::Transform* blueAnchor) {
    std::vector<eng::DataIssue> issues;
    if (!redAnchor) issues.push_back({"detailsRedHand", "set it to the anchor of the red hand's side"});
    if (!blueAnchor) issues.push_back({"detailsBlueHand", "set it to the anchor of the blue hand's side"});
    if (redAnchor && redAnchor == blueAnchor)
        issues.push_back({"detailsBlueHand", "it is the red side's anchor too; give each side its own"});
    return issues;
}

// A side other than 0 or 1 leaves parent and colour alone, but the local position and rotation are
// still reset.
void Place(Pickup* item, int side, eng::Transform* redAnchor, eng::Transform* blueAnchor) {
    item->TriggerRefresh();
    if (side == BlueSide) {
        item->GetTransform()->SetParent(blueAnchor, false);
        item->triggerColor = MechColor::blue;
    } else if (side == RedSide) {
        item->GetTransform()->SetParent(redAnchor, false);
        item->triggerColor = MechColor::red;
    }
    item->GetTransform()->SetLocalPosition({0, 0, 0});
    item->GetTransform()->SetLocalEulerAngles({90, 0, 0});
    item->GetGameObject()->SetActive(true);
}

void SlideIn(eng::Transform* tray, const eng::Vector3& midPos, Pickup* a, Pickup* b) {
    eng::Ref<Pickup> first = a, second = b;
    eng::Tweens::LocalMove(tray, midPos, SlideSeconds).OnComplete([first, second] {
        if (first) first->RemoveBlocks();
        if (second) second->RemoveBlocks();
    });
}

// `done` runs last, when the tray is already back at rest. It must not be empty, as it is called
// unchecked, and it does not run if the tray is gone by then.
void SlideOut(eng::Transform* tray, const eng::Vector3& endPos, const eng::Vector3& startPos,
              eng::Transform* redAnchor, eng::Transform* blueAnchor, std::function<void()> done) {
    eng::Ref<eng::Transform> trayRef = tray, red = redAnchor, blue = blueAnchor;
    eng::Tweens::LocalMove(tray, endPos, SlideSeconds).OnComplete([trayRef, red, blue, startPos, done] {
        if (!trayRef) return;
        trayRef->SetLocalPosition(startPos);
        HideChildren(red.Get());
        HideChildren(blue.Get());
        done();
    });
}

} // namespace game::part_tray
