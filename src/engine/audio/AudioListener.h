#pragma once
// AudioListener: where 3D sounds are heard from (usually on the camera).
// The most recently enabled listener is the one in use.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace eng {

class AudioListener : public Component {
    ENG_TYPE(AudioListener)
public:
    // Full volume within minDistance, silent beyond maxDistance, linear between.
    float minDistance = 1.0f;
    float maxDistance = 50.0f;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace eng
