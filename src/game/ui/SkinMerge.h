#pragma once
// SkinMerge: the skin object of a merge-board cell, dragged by the player.
// While dragged it draws above the board and follows the pointer; the cell
// under the pointer (an interface hit tagged "Entity") becomes the drop
// target, and a busy cell of the same level glows as a merge partner. A drop
// on such a partner merges the two into one skin of the next level (refused,
// and the skin goes back, when the catalogue has no next level), a drop on a
// free cell moves the skin there, any other drop puts it back.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/ui/EventHandlers.h"

namespace eng {
class CanvasGroup;
class Image;
class Sprite;
class Transform;
} // namespace eng

namespace game {

class SkinPanel;

class SkinMerge : public eng::Component,
                  public eng::IBeginDragHandler,
                  public eng::IDragHandler,
                  public eng::IEndDragHandler {
    ENG_TYPE(SkinMerge)
public:
    static constexpr const char* EntityTag = "Entity";
    static constexpr float GlowTime = 0.5f;

    // Designer data
    eng::Ref<eng::Image> skinImage;
    eng::Ref<eng::CanvasGroup> effect; // the glow shown on a merge partner

    // Lifecycle: takes its parent and cell.
    void Awake() override;

    // Drag handlers
    void OnBeginDrag(eng::PointerEventData& e) override;
    void OnDrag(eng::PointerEventData& e) override;
    void OnEndDrag(eng::PointerEventData& e) override;

    void SettingSkin(eng::Sprite* sprite, int level);
    void LevelUp();
    void ChangePerent() {}
    int Level() const { return _level; }
    SkinPanel* Panel() const { return _skinPanel.Get(); }
    SkinPanel* Target() const { return targetEntity.Get(); }

    // Glow of a partner
    void GlowIn();
    void GlowOut();

private:
    // The cell the ray at the pointer hits first (tag "Entity", not this skin); nullptr for none.
    eng::GameObject* HitEntity(eng::Vector2 screen) const;
    void Retarget(SkinPanel* cell, bool glow);
    void ClearTarget();
    void ReturnToCell();

    int _level = 0;
    eng::Ref<eng::Transform> _originalParent;
    eng::Vector3 _originalPosition{0, 0, 0}; // where it sits in its cell
    eng::Ref<SkinPanel> _skinPanel;
    eng::Ref<SkinPanel> targetEntity;
};

} // namespace game
