#pragma once
// SplashScreen: the start-up logo, raised above the game's interface and
// animated on its first creation in a run. Stop (bound in the scene, e.g. to
// the end of the logo animation) hides it, but only once the start-up consent
// flow has finished; until then the splash stays on top.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Animator;
class Canvas;
} // namespace eng

namespace game {

class SplashScreen : public eng::Component {
    ENG_TYPE(SplashScreen)
public:
    static constexpr int ShownSortingOrder = 10;
    static constexpr int HiddenSortingOrder = 1;

    eng::Ref<eng::Canvas> mainCanvas;
    eng::Ref<eng::Animator> animator;

    void Awake() override;

    // Hides the splash once the consent flow has finished; does nothing before.
    void Stop();

    // Forgets that the splash was shown (a new run in the same process, as in tests).
    static void ResetShown() { _isShowed = false; }

private:
    void CheckDesignerData() const;

    static bool _isShowed;
};

} // namespace game
