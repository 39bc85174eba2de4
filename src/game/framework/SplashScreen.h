#pragma once
// SplashScreen: the start-up logo, raised above the game's interface and
// animated on its first creation in a run. Stop (bound in the scene, e.g. to
// the end of the logo animation) hides it, but only once the start-up consent
// flow has finished; until then the splash stays on top. A scene that cannot
// be loaded is told on the splash (ShowError), which then stays up.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Animator;
class Canvas;
class Text;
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

    // Hides the splash once the consent flow has finished; does nothing before, or once an error is shown.
    void Stop();
    // Shows one line of text across the bottom of the splash and keeps the splash on top.
    void ShowError(const std::string& line);
    // The line shown by ShowError, or nullptr.
    eng::Text* ErrorText() const { return _errorText.Get(); }

    // Forgets that the splash was shown (a new run in the same process, as in tests).
    static void ResetShown() { _isShowed = false; }

private:
    void CheckDesignerData() const;

    static bool _isShowed;
    eng::Ref<eng::Text> _errorText;
};

} // namespace game
