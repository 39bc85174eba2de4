/*
 * Shows and hides three groups of hint objects, with one stored preference as the gate for all of
 * them. Start either switches the whole object off or opens the right group; the left and above
 * groups wait for calls from outside. The preference is read again in each operation, so a
 * completion takes effect at once, without a flag kept here.
 */
#include "game/level/Tutorial.h"

#include "engine/core/GameObject.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/TweenAnimation.h"

namespace game {

// A key that was never stored reads as 0, and a value other than 1 also counts as not completed.
bool Tutorial::IsCompleted() { return eng::PlayerPrefs::GetInt(CompletedKey, 0) == 1; }

void Tutorial::Start() {
    if (IsCompleted()) {
        GetGameObject()->SetActive(false);
        return;
    }
    StartRigthTutorial();
}

void Tutorial::StartRigthTutorial() {
    if (IsCompleted()) return;
    SetActive(rightObjects, true);
}

void Tutorial::StartLeftTutorial() {
    if (IsCompleted()) return;
    SetActive(leftObjects, true);
}

void Tutorial::StartAbove() {
    if (IsCompleted()) return;
    SetActive(aboveObjects, true);
}

void Tutorial::CloseRightTutorial() {
    if (IsCompleted()) return;
    SetActive(rightObjects, false);
}

void Tutorial::CloseLeftTutorial() {
    if (IsCompleted()) return;
    SetActive(leftObjects, false);
}

void Tutorial::CloseAbove() {
    if (IsCompleted()) return;
    for (const auto& ref : aboveObjects) {
        eng::GameObject* obj = ref.Get();
        if (!obj) continue;
        obj->SetActive(false);
        // So the hint starts its motion afresh the next time it shows.
        if (auto* anim = obj->GetComponent<eng::TweenAnimation>()) {
            anim->Pause();
            anim->Restart();
        }
    }
}

// Close the visible groups before this call: it hides nothing itself, and afterwards the Close
// methods return early.
void Tutorial::SetTutorialCompleted() {
    if (IsCompleted()) return;
    eng::PlayerPrefs::SetInt(CompletedKey, 1);
}

void Tutorial::SetActive(const std::vector<eng::Ref<eng::GameObject>>& objects, bool active) {
    // Empty references are passed over, so one missing hint does not stop the rest of its group.
    for (const auto& ref : objects)
        if (eng::GameObject* obj = ref.Get()) obj->SetActive(active);
}

ENG_REFLECT(Tutorial, eng::Component) {
    ENG_FIELD(rightObjects);
    ENG_FIELD(leftObjects);
    ENG_FIELD(aboveObjects);
    ENG_METHOD(StartRigthTutorial);
    ENG_METHOD(StartLeftTutorial);
    ENG_METHOD(StartAbove);
    ENG_METHOD(CloseRightTutorial);
    ENG_METHOD(CloseLeftTutorial);
    ENG_METHOD(CloseAbove);
    ENG_METHOD(SetTutorialCompleted);
}

} // namespace game
