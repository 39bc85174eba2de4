#pragma once
// baseBtnClickHelper: the base of the interface's buttons. When it awakes it
// connects the button (or, without one, the toggle) on its object to the
// click handler: each click, or each switch of the toggle to on, runs
// _on_click and then plays the sound group "click" with the variation
// _click_sound. An object with neither stops its set-up with the argument
// error "Cant find Button or Toggle component on <name>".

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Button;
class Toggle;
} // namespace eng

namespace game {

class baseBtnClickHelper : public eng::Component {
    ENG_TYPE(baseBtnClickHelper)
public:
    // Designer data
    std::string _click_sound = "click"; // variation of the sound group "click"

    // Lifecycle
    // The creation handler: a derived class that extends it runs this first.
    void Awake() override;
    // Neither a button nor a toggle on the object.
    std::vector<eng::DataIssue> CheckData() const override;

protected:
    // What a click does.
    virtual void _on_click() = 0;

    eng::Ref<eng::Button> _btn;
    eng::Ref<eng::Toggle> _toggle;

private:
    void Clicked();
};

} // namespace game
