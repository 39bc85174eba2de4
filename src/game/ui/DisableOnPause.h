#pragma once
// DisableOnPause: a cover shown over the interface while the application is
// out of focus. While armed (isPause), losing focus (not for the on-screen
// keyboard) raises the canvas to order 10 and shows the cover at once;
// regaining it (or the keyboard showing) hides the cover 0.5 s later and
// puts the canvas back to order 1.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"

namespace eng {
class Canvas;
}

namespace game {

class DisableOnPause : public eng::Component {
    ENG_TYPE(DisableOnPause)
public:
    static constexpr int CoverOrder = 10;
    static constexpr int NormalOrder = 1;
    static constexpr float HideSeconds = 0.5f;

    // Designer data
    eng::Ref<eng::Canvas> mainCanvas;
    eng::Ref<eng::GameObject> obj; // the cover
    bool isPause = true;           // armed: follows focus changes

    // Lifecycle
    void Awake() override;
    void OnDestroy() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // Disarms it and shows the cover on top.
    void DisableOn();
    // Re-arms it and hides the cover 0.5 s later.
    void DisableOff();
    // The application gained or lost focus.
    void FocusChanged(bool focused);

private:
    void ShowCover();
    eng::Routine HideCover();

    eng::Event<bool>::Token _focus = 0;
    eng::Coroutine _hiding;
};

} // namespace game
