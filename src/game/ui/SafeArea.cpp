/*
 * Fits the object's own RectTransform to the safe area once, in Awake.
 */
#include "game/ui/SafeArea.h"

#include "engine/ui/RectTransform.h"

namespace game {

void SafeArea::Awake() {
    // Without a RectTransform nothing happens here; CheckData reports it.
    if (auto* rect = GetComponent<eng::RectTransform>()) rect->FitToSafeArea();
}

std::vector<eng::DataIssue> SafeArea::CheckData() const {
    if (GetComponent<eng::RectTransform>()) return {};
    return {{"", "add a RectTransform to the object; its anchors are what gets fitted"}};
}

ENG_REFLECT(SafeArea, eng::Component) {}

} // namespace game
