/*
 * Follows a drag from pick-up to drop and turns the drop into a board change through the target
 * cell. OnDrag keeps targetEntity and the partner's glow up to date, and OnEndDrag acts on that
 * target after checking its state again. The object itself never changes cells: after every drop
 * it returns to its own parent, and only the sprite and level pass to the other cell. Awake must
 * therefore record the home place before the first drag.
 */
#include "game/ui/SkinMerge.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/ui/SkinPanel.h"
#include "game/ui/WindowMerge.h"

namespace game {

void SkinMerge::Awake() {
    _originalParent = GetTransform()->GetParent();
    _originalPosition = GetTransform()->GetLocalPosition();
    _skinPanel = GetComponentInParent<SkinPanel>(true);
}

void SkinMerge::SettingSkin(eng::Sprite* sprite, int level) {
    if (skinImage) skinImage->SetSprite(sprite);
    _level = level;
}

void SkinMerge::LevelUp() {
    if (SkinPanel* cell = _skinPanel.Get()) cell->LevelUp();
}

void SkinMerge::OnBeginDrag(eng::PointerEventData&) {
    eng::Transform* t = GetTransform();
    // Keeps the world position, so the skin does not jump when it leaves its cell.
    t->SetParent(t->GetRoot(), true);
    t->SetAsLastSibling();
}

void SkinMerge::OnDrag(eng::PointerEventData& e) {
    eng::Transform* t = GetTransform();
    const eng::Vector3 at = t->GetPosition();
    // The skin is held 50 units off the pointer on both axes, so a pointer at (300, 200) puts it
    // at (350, 250). Its depth is kept.
    t->SetPosition({e.position.x + 50.0f, e.position.y + 50.0f, at.z});
    eng::GameObject* hit = HitEntity(e.position);
    SkinPanel* cell = hit ? hit->GetComponent<SkinPanel>() : nullptr;
    if (!hit) {
        ClearTarget();
    } else if (cell && cell->isBusy && cell->Skin() && cell->Skin()->Level() == _level && cell != Panel()) {
        Retarget(cell, true);
    } else if (!cell || !cell->isBusy) {
        // Also reached by a tagged hit without a SkinPanel; the null cell then just clears the
        // target.
        Retarget(cell, false);
    } else {
        ClearTarget();
    }
}

void SkinMerge::OnEndDrag(eng::PointerEventData&) {
    SkinPanel* target = targetEntity.Get();
    SkinPanel* source = Panel();
    WindowMerge* window = source ? source->Window() : nullptr;
    if (!target || !source || !window) {
        ReturnToCell();
        return;
    }
    // Tested again because the target was chosen at the last drag event and its cell may have
    // changed since.
    if (target->isBusy && target->Skin() && target->Skin()->Level() == _level && target->Skin() != this) {
        SkinMerge* partner = target->Skin();
        // Two skins of the top catalogue level have nothing to merge into: the drop is refused.
        if (!window->CanMergeInto(target->Id())) {
            ReturnToCell();
            partner->GlowOut();
            targetEntity = nullptr;
            return;
        }
        eng::Log::Info("CombineEntities");
        // Has to run while this skin still has its panel and the board its entry: the target finds
        // the cell to empty through Panel().
        target->CombineEntities(this);
        ReturnToCell();
        partner->GlowOut();
        targetEntity = nullptr;
        // This object stays behind in the emptied cell, at level 0 until SettingSkin gives it a
        // new one.
        _level = 0;
        return;
    }
    if (target->isBusy) { // a partner that changed under the pointer
        ReturnToCell();
        targetEntity = nullptr;
        return;
    }
    eng::Log::Info(fmt::format("ChangePerentSkin targetEntity - {0} level - {1}, _skinPanel {2} ",
                               target->GetGameObject()->GetName(), _level,
                               source->GetGameObject()->GetName()));
    // The level is passed before it is zeroed below; swapping the two would move a skin of level
    // 0.
    target->ChangePerentSkin(skinImage ? skinImage->sprite.Get() : nullptr, _level, source);
    ReturnToCell();
    targetEntity = nullptr;
    _level = 0;
}

eng::GameObject* SkinMerge::HitEntity(eng::Vector2 screen) const {
    eng::EventSystem* events = eng::EventSystem::Current();
    if (!events) return nullptr;
    for (const eng::RaycastResult& r : events->RaycastAll(screen)) {
        eng::GameObject* go = r.gameObject.Get();
        // The dragged skin can lie under the pointer itself, so it is skipped along with untagged
        // hits. Only the hit object's own tag counts, not its parents'.
        if (!go || go == GetGameObject() || !go->CompareTag(EntityTag)) continue;
        return go;
    }
    return nullptr;
}

void SkinMerge::Retarget(SkinPanel* cell, bool glow) {
    // OnDrag comes here repeatedly over the same cell; leaving early keeps the glow from
    // restarting each time.
    if (targetEntity.Get() == cell && cell) return;
    ClearTarget();
    targetEntity = cell;
    if (glow && cell && cell->Skin()) cell->Skin()->GlowIn();
}

void SkinMerge::ClearTarget() {
    SkinPanel* previous = targetEntity.Get();
    if (previous && previous->isBusy && previous->Skin() && previous->Skin() != this)
        previous->Skin()->GlowOut();
    targetEntity = nullptr;
}

void SkinMerge::ReturnToCell() {
    eng::Transform* t = GetTransform();
    // The parent comes first because the saved position is local to it.
    t->SetParent(_originalParent.Get(), false);
    t->SetAsFirstSibling();
    t->SetLocalPosition(_originalPosition);
}

void SkinMerge::GlowIn() {
    eng::CanvasGroup* glow = effect.Get();
    if (!glow) return;
    // A fade-out left running would switch the glow off at its end, even after this fade-in.
    eng::Tweens::Kill(glow);
    glow->GetGameObject()->SetActive(true);
    eng::Tweens::FadeTo(glow, 1.0f, GlowTime);
}

void SkinMerge::GlowOut() {
    eng::CanvasGroup* glow = effect.Get();
    if (!glow) return;
    eng::Tweens::Kill(glow);
    // Starts from full glow even if the fade-in was cut short, so the fade-out always covers the
    // whole range from 1 to 0.
    glow->SetAlpha(1.0f);
    eng::Tweens::FadeTo(glow, 0.0f, GlowTime).OnComplete([g = eng::Ref<eng::CanvasGroup>(glow)] {
        if (g) g->GetGameObject()->SetActive(false);
    });
}

ENG_REFLECT(SkinMerge, eng::Component) {
    ENG_FIELD(skinImage);
    ENG_FIELD(effect);
    ENG_METHOD(LevelUp);
    ENG_METHOD(ChangePerent);
}

} // namespace game
