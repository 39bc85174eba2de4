#pragma once
// MetaSceneAnalitycs: counts the visits to the hub ("EnterMetaCount", kept
// for good) and reports each one: "enter_meta" with the count when the hub
// starts, "exit_meta" with the count and the seconds spent when it goes.

#include "engine/core/Component.h"
#include "engine/data/Reflection.h"

namespace game {

class MetaSceneAnalitycs : public eng::Component {
    ENG_TYPE(MetaSceneAnalitycs)
public:
    static constexpr const char* EnterCountKey = "EnterMetaCount";

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    float _enterTime = 0.0f;
    float _curTime = 0.0f;
};

} // namespace game
