#pragma once
// MetaCanvas: the hub's coin counter. It counts up or down to every new
// balance in 0.5 s (real time) and, when coins are missing, swells and
// flashes red for 0.5 s.

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"

namespace eng {
class Text;
}

namespace game {

class MoneyService;

class MetaCanvas : public eng::Component {
    ENG_TYPE(MetaCanvas)
public:
    static constexpr float CountSeconds = 0.5f;
    static constexpr float FlashSeconds = 0.5f;
    static constexpr float FlashScale = 1.1f;

    // Designer data
    eng::Ref<eng::Text> cointText;
    eng::Color redColor{1, 0.2f, 0.2f, 1};

    // Lifecycle
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Counter
    // Counts the shown number to the new balance.
    void UpdateCoinText(int oldValue, int newValue);
    // The not-enough-coins flash.
    void IsNotEnoughCoinsAnimation();

    int ShownValue() const { return tempValue; }

private:
    MoneyService* _moneyService = nullptr;
    int tempValue = 0;
    eng::Event<int, int>::Token _changeToken = 0;
    eng::Event<>::Token _notEnoughToken = 0;
};

} // namespace game
