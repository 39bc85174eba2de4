/*
 * Stores a roulette cell's skin id and pictures, and switches the cell between two looks. Both
 * contact handlers go through Mark, which sets the scale and the frame's visibility together so
 * that they cannot disagree. Setting touches neither, so a cell keeps its authored look until the
 * first contact call.
 */
#include "game/ui/SkinPanelRoulette.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/WindowWin.h"

namespace game {

void SkinPanelRoulette::Setting(eng::Sprite* icon, eng::Sprite* frame, const std::string& skinId) {
    _skinId = skinId;
    if (SkinIcon) SkinIcon->SetSprite(icon);
    if (FrameIcon) FrameIcon->SetSprite(frame);
}

void SkinPanelRoulette::SetActive(bool isActive) { GetGameObject()->SetActive(isActive); }

void SkinPanelRoulette::OnContactEnter() { Mark(0.8f, true); }
void SkinPanelRoulette::OnContactExit() { Mark(0.7f, false); }

void SkinPanelRoulette::Mark(float scale, bool framed) {
    // Without a rect the cell's own transform is scaled instead.
    eng::Transform* t = rect ? rect->GetTransform() : GetTransform();
    t->SetLocalScale({scale, scale, scale});
    if (FrameIcon) FrameIcon->GetGameObject()->SetActive(framed);
}

ENG_REFLECT(SkinPanelRoulette, eng::Component) {
    ENG_FIELD(SkinIcon);
    ENG_FIELD(FrameIcon);
    ENG_FIELD(rect);
    ENG_FIELD(windowWin);
    ENG_METHOD(SetActive);
    ENG_METHOD(OnContactEnter);
    ENG_METHOD(OnContactExit);
}

} // namespace game
