#pragma once
// CustomEventSound: plays a sound group at its own transform when an audio
// custom event fires (from anywhere, or only when fired at this object).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace eng {

class CustomEventSound : public Component {
    ENG_TYPE(CustomEventSound)
public:
    std::string customEvent;
    std::string group;
    std::string variation; // empty: any
    float volume = 1.0f;
    bool onlyWhenFiredHere = false;

    void OnEnable() override;
    void OnDisable() override;
    // The group and variation are in the sound list.
    std::vector<DataIssue> CheckData() const override;

private:
    int _listener = 0;
};

} // namespace eng
