#pragma once
// WaterContainer: the water of one container of the balanced puzzles, its
// level from 0 (empty) to 1 (full) shown by placing and scaling the water
// model between its empty and full poses.

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/physics/Rigidbody.h"

namespace game {

struct WaterContainer : eng::Record {
    ENG_TYPE(WaterContainer)
public:
    // Designer data
    float StartWater = 0.0f; // level when the puzzle starts
    eng::Ref<eng::Transform> WaterTransform;
    eng::Ref<eng::Rigidbody> WaterRigidbody; // when set, it is placed instead of the transform
    eng::Vector3 EmptyScale{1, 0, 1};
    eng::Vector3 FullScale{1, 1, 1};
    eng::Vector3 EmptyPosition{0, 0, 0};
    eng::Vector3 FullPosition{0, 0, 0};
    float WaterSpeed = 0.01f; // level change per step (per frame or per second, by puzzle)
    float _currentWater = 0.0f;

    // Level
    float CurrentWater() const { return _currentWater; }
    // Stores the level (unclamped) and shows it.
    void SetCurrentWater(float level);
    // Shows a level, clamped to [0, 1].
    void SetScale(float curWater);
};

} // namespace game
