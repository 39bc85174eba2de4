#pragma once
// ShowSoftReward: the shop's video-coins button: a watched rewarded video
// adds _countSoftReward coins.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Button;
class Text;
} // namespace eng

namespace game {

class MoneyService;
class SaveManager;

class ShowSoftReward : public eng::Component {
    ENG_TYPE(ShowSoftReward)
public:
    static constexpr const char* Placement = "Shop";

    // Designer data
    int _countSoftReward = 100;
    eng::Ref<eng::Text> _countText;

    // Lifecycle: shows the amount and listens to the button on its object.
    void Awake() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // The button's click: asks for a video.
    void RequestVideo();

private:
    SaveManager* _saveManager = nullptr;
    MoneyService* _moneyService = nullptr;
    eng::Ref<eng::Button> _button;
};

} // namespace game
