/*
 * Shows and hides the start-up logo by moving its canvas between two sorting orders. Awake raises
 * it and starts the animator, Stop lowers it and deactivates the child objects, and ShowError
 * raises it again. Once ShowError has made its text, Stop no longer hides anything.
 */
#include "game/framework/SplashScreen.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/integrations/ConsentState.h"

namespace game {

// Shared by all instances, so a splash created later in the run leaves its canvas and animator
// untouched.
bool SplashScreen::_isShowed = false;

void SplashScreen::Awake() {
    if (_isShowed) return;
    CheckDesignerData();
    if (mainCanvas) mainCanvas->SetSortingOrder(ShownSortingOrder);
    if (animator) animator->SetEnabled(true);
    _isShowed = true;
}

void SplashScreen::Stop() {
    // An early call is not remembered; Stop must be called again after the flow finishes.
    if (!ConsentState::IsFlowFinished()) return;
    if (_errorText) return; // the player needs to read it
    if (animator) animator->SetEnabled(false);
    if (mainCanvas) mainCanvas->SetSortingOrder(HiddenSortingOrder);
    eng::Transform* t = GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i)
        t->GetChild(i)->GetGameObject()->SetActive(false);
}

void SplashScreen::ShowError(const std::string& line) {
    // The text is made on the first error only; later errors replace its line.
    if (!_errorText) {
        eng::RectTransform* rect = eng::RectTransform::CreateObject("LoadError", GetTransform());
        rect->SetAnchors({0.05f, 0.0f}, {0.95f, 0.25f});
        rect->SetSizeDelta({0, 0});
        _errorText = rect->GetGameObject()->AddComponent<eng::Text>();
        _errorText->fontSize = 36;
        _errorText->alignment = eng::TextAnchor::MiddleCenter;
        _errorText->color = {1.0f, 0.55f, 0.5f, 1.0f};
    }
    _errorText->SetText(line);
    _errorText->GetGameObject()->SetActive(true);
    if (mainCanvas) mainCanvas->SetSortingOrder(ShownSortingOrder);
}

// Only logs: a missing reference is skipped wherever it is used, and the rest still works.
void SplashScreen::CheckDesignerData() const {
    const std::string& name = GetGameObject()->GetName();
    if (!mainCanvas)
        eng::Log::Error("SplashScreen on " + name + ": mainCanvas is not set; set it to the splash's canvas");
    if (!animator)
        eng::Log::Error("SplashScreen on " + name + ": animator is not set; set it to the logo's animator");
}

ENG_REFLECT(SplashScreen, eng::Component) {
    ENG_FIELD(mainCanvas);
    ENG_FIELD(animator);
    ENG_METHOD(Stop);
}

} // namespace game
