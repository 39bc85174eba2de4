#pragma once
// LevelsProgress: the room strip of the level interface. One indicator per
// room of the floor: finished rooms are marked, the current one lit; the bar
// fills by rooms over the indicator count; the floor's name is typed letter
// by letter when a floor starts. It fades out when the floor changes and
// hides during bonus levels. It follows the level controller from the moment
// it is injected, so it works while hidden.

#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "engine/routine/Routine.h"

namespace eng {
class CanvasGroup;
class Image;
class Outline;
class Shadow;
class Text;
} // namespace eng

namespace game {

class GameController;

// The pictures of one room on the strip.
struct LevelsProgressIndicator : eng::Record {
    ENG_TYPE(LevelsProgressIndicator)
public:
    eng::Ref<eng::Image> roomImage;
    eng::Ref<eng::Image> completedIcon;
    eng::Ref<eng::Image> outline;
    eng::Ref<eng::Shadow> shadow;
    eng::Ref<eng::Outline> outline2;
};

// The colours of a room in one state.
struct ColorIndecator : eng::Record {
    ENG_TYPE(ColorIndecator)
public:
    eng::Color Indecator = eng::Color::White(); // roomImage
    eng::Color Outline = eng::Color::White();   // outline
    eng::Color Shodow = eng::Color::White();    // shadow and outline2 effects
};

class LevelsProgress : public eng::Component {
    ENG_TYPE(LevelsProgress)
public:
    static constexpr float LetterSeconds = 0.1f;

    // Designer data
    eng::Ref<GameController> gameController;
    std::vector<LevelsProgressIndicator> indicators; // one per room of a floor
    eng::Ref<eng::Image> imageBoss;                  // not read
    eng::Ref<eng::Image> progressBar;
    eng::Ref<eng::Text> floorText;
    ColorIndecator activeRoom;
    ColorIndecator compliteRoom;
    ColorIndecator notActiveRoom;
    eng::Ref<eng::CanvasGroup> canvasGroup;

    // Lifecycle
    void OnInjected() override;
    void OnRelease() override;
    // The level controller, the bar and at least one indicator with its room image.
    std::vector<eng::DataIssue> CheckData() const override;

    // Level controller events
    void StageStart(int stageNum);
    void RoomStart(int room);
    void RoomFinish(int room);
    void NextFloor();
    void BonusLevelStart();

    // State
    const std::string& FloorTextValue() const { return floorTextValue; }

private:
    eng::Routine TypeFloorText();
    // The bar's fill with `rooms` rooms done, within 0..1.
    float Fill(int rooms) const;
    static void Apply(const LevelsProgressIndicator& room, const ColorIndecator& colours);
    static void Pop(const eng::Ref<eng::Image>& image);

    std::string floorTextValue;
    eng::Coroutine textWriter;
    eng::Ref<GameController> _subscribed;
    eng::Event<int>::Token _roomStart = 0, _roomFinish = 0, _startStage = 0;
    eng::Event<>::Token _nextFloor = 0, _bonusStart = 0;
};

} // namespace game
