#pragma once
// SkinPanelRoulette: a skin cell of the roulette strip. It grows to 0.8 and
// shows its frame while it touches the win window's area, and shrinks back
// to 0.7 without the frame when it leaves. The engine has no 2D contacts, so
// the contact's begin and end are two handlers that the scene (or a mover)
// calls. Nothing fills these cells.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Image;
class RectTransform;
class Sprite;
} // namespace eng

namespace game {

class WindowWin;

class SkinPanelRoulette : public eng::Component {
    ENG_TYPE(SkinPanelRoulette)
public:
    // Designer data
    eng::Ref<eng::Image> SkinIcon;
    eng::Ref<eng::Image> FrameIcon;
    eng::Ref<eng::RectTransform> rect;
    eng::Ref<WindowWin> windowWin;

    // The cell's skin and pictures.
    void Setting(eng::Sprite* icon, eng::Sprite* frame, const std::string& skinId);
    void SetActive(bool isActive);
    const std::string& SkinId() const { return _skinId; }

    // Contact with the win window's area begins / ends.
    void OnContactEnter();
    void OnContactExit();

private:
    void Mark(float scale, bool framed);

    std::string _skinId;
};

} // namespace game
