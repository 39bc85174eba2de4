#pragma once
// SoftPanel: a coin counter that runs to each new balance in 0.5 s of real
// time.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"

namespace eng {
class Text;
}

namespace game {

class MoneyService;

class SoftPanel : public eng::Component {
    ENG_TYPE(SoftPanel)
public:
    static constexpr float RunTime = 0.5f;

    // Designer data
    eng::Ref<eng::Text> countSoft;

    // Lifecycle
    void OnInjected() override;
    void OnRelease() override;
    void Start() override;

    // Runs the counter from the number shown to newValue.
    void UpdateValue(int oldValue, int newValue);
    int Shown() const { return tempValue; }

private:
    void Show(int value);

    MoneyService* _moneyService = nullptr;
    eng::Event<int, int>::Token _listening{};
    int tempValue = 0;
};

} // namespace game
