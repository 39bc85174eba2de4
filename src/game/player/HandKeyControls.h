#pragma once
// HandKeyControls: the desktop keys for the two hand controls (F for the
// blue hand, J for the red one by default); a key press and release act like
// pressing and releasing the on-screen control. While a text field is being
// edited its letters press nothing.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/DataCheck.h"
#include "engine/data/Reflection.h"
#include "engine/platform/Input.h"

namespace game {

class PlayerController;

class HandKeyControls : public eng::Component {
    ENG_TYPE(HandKeyControls)
public:
    eng::Ref<PlayerController> player;
    eng::KeyCode blueKey = eng::KeyCode::F;
    eng::KeyCode redKey = eng::KeyCode::J;

    void Update() override;
    // The rig is set.
    std::vector<eng::DataIssue> CheckData() const override;

private:
    eng::DataVerdict _data;
};

} // namespace game
