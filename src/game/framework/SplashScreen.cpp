#include "game/framework/SplashScreen.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/integrations/ConsentState.h"

namespace game {

bool SplashScreen::_isShowed = false;

void SplashScreen::Awake() {
    if (_isShowed) return;
    CheckDesignerData();
    if (mainCanvas) mainCanvas->SetSortingOrder(ShownSortingOrder);
    if (animator) animator->SetEnabled(true);
    _isShowed = true;
}

void SplashScreen::Stop() {
    if (!ConsentState::IsFlowFinished()) return;
    if (animator) animator->SetEnabled(false);
    if (mainCanvas) mainCanvas->SetSortingOrder(HiddenSortingOrder);
    eng::Transform* t = GetTransform();
    for (int i = 0; i < t->GetChildCount(); ++i)
        t->GetChild(i)->GetGameObject()->SetActive(false);
}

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
