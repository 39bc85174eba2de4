#pragma once
// AnimationClip: keyframed animation as data (a configuration asset file,
// {"type": "AnimationClip", "fields": {...}}). Curves move the
// local position, rotation (Euler angles) or scale of the animated object or
// of a child found by its path, or switch a child's active flag; events call
// a method by name on the animated object's components at a clip time.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"

namespace eng {

class Transform;

// What a curve drives; stored as its number in clip data.
enum class ClipProperty {
    LocalPosition = 0,
    LocalEulerAngles = 1, // keys in degrees, blended angle by angle (turns beyond 360 keep turning)
    LocalScale = 2,
    Active = 3, // key value x >= 0.5 is active; holds until the next key
};

struct ClipKey : Record {
    ENG_TYPE(ClipKey)
public:
    ClipKey() = default;
    ClipKey(float t, Vector3 v)
        : time(t)
        , value(v) {}
    float time = 0.0f;
    Vector3 value{0, 0, 0};
};

struct ClipCurve : Record {
    ENG_TYPE(ClipCurve)
public:
    // Child path from the animated object ("Arm/Hand"); empty for the object itself.
    std::string path;
    ClipProperty property = ClipProperty::LocalPosition;
    std::vector<ClipKey> keys; // in time order
};

// A method call at a clip time. The argument given is the one the method takes:
// intParameter (also for bool), floatParameter, stringParameter or objectParameter.
struct AnimationEventInfo : Record {
    ENG_TYPE(AnimationEventInfo)
public:
    float time = 0.0f;
    std::string functionName;
    int intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;
    Ref<Object> objectParameter;
};

class AnimationClip : public ConfigAsset {
    ENG_TYPE(AnimationClip)
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) { SetName(std::move(name)); }

    // Data
    float length = 1.0f;     // seconds
    float frameRate = 30.0f; // frames per second the clip was authored at
    bool loop = false;       // plays on from the start instead of holding its last frame
    std::vector<ClipCurve> curves;
    std::vector<AnimationEventInfo> events; // in time order

    // Sampling
    // The clip time shown at a state time: wrapped for looping clips, else held within [0, length].
    float ClipTime(float stateTime) const;
    // Sets every curve's value at clip time t on `root` and its children (resolved by path).
    void Sample(Transform* root, float t) const;
    // The value of one curve at clip time t.
    static Vector3 Evaluate(const ClipCurve& curve, float t);
};

} // namespace eng
