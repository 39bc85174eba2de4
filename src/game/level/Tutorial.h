#pragma once
// Tutorial: the first-time hints of a tutorial room. Three groups of hint
// objects (the right control, the left control, a hint above an object) are
// shown and hidden by the room's wired actions as the player takes the first
// steps. Once an action marks the tutorial as completed ("TutorialCompleted"
// 1, kept across runs) nothing shows again: the tutorial object switches
// itself off when play starts and every operation does nothing.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class GameObject;
}

namespace game {

class Tutorial : public eng::Component {
    ENG_TYPE(Tutorial)
public:
    static constexpr const char* CompletedKey = "TutorialCompleted";

    // Designer data
    std::vector<eng::Ref<eng::GameObject>> rightObjects;
    std::vector<eng::Ref<eng::GameObject>> leftObjects;
    std::vector<eng::Ref<eng::GameObject>> aboveObjects; // a tween animation on one restarts at its close

    // Lifecycle
    // Completed: the tutorial object is hidden; otherwise the right-control hints show.
    void Start() override;

    // Hints (wired in the room; nothing happens once the tutorial is completed)
    void StartRigthTutorial();
    void StartLeftTutorial();
    void StartAbove();
    void CloseRightTutorial();
    void CloseLeftTutorial();
    // Hides the above hints and replays each one's tween animation from its start.
    void CloseAbove();
    // Stores the completion for good.
    void SetTutorialCompleted();

    // Whether "TutorialCompleted" holds 1.
    static bool IsCompleted();

private:
    static void SetActive(const std::vector<eng::Ref<eng::GameObject>>& objects, bool active);
};

} // namespace game
