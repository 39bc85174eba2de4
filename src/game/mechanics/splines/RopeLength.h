#pragma once
// RopeLength: changes the length of the rope on its object by steps of
// speed x the physics step length, between minLength and maxLength. One
// Plus/Minus call makes one step; ChangeLenght steps once per frame (so its
// pace follows the frame rate) until the rope is within 0.01 of the goal. A
// goal beyond the limits keeps it waiting, frame after frame, until stopped.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/rope/Rope.h"
#include "engine/rope/RopeCursor.h"
#include "engine/routine/Routine.h"

namespace game {

class RopeLength : public eng::Component {
    ENG_TYPE(RopeLength)
public:
    // Designer data
    float minLength = 0.1f;
    float maxLength = 0.1f;
    float speed = 1.0f; // length units per second of physics time

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Properties
    float Speed() const { return speed; }
    void SetSpeed(float value) { speed = value; }
    // The rope's rest length (0 without a rope).
    float Lenght() const;

    // Operations
    // One step longer, while below maxLength.
    void ChangeLengthPlus();
    // One step shorter, while above minLength.
    void ChangeLengthMinus();
    // Steps towards `value`, once per frame, from the next frame on.
    void ChangeLenght(float value);
    // Stops every ChangeLenght going on.
    void StopChanging();

private:
    eng::Routine ChangeTo(float value);
    void SetLength(float length);

    // Closer than this to the goal counts as there.
    static constexpr float Tolerance = 0.01f;

    eng::Ref<eng::Rope> _rope;
    eng::Ref<eng::RopeCursor> _cursor;
};

} // namespace game
