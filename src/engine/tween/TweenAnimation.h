#pragma once
// TweenAnimation: tweens described in scene data and played by the designer's
// wiring. Each entry of `animations` becomes one tween of its target object
// (the own object when empty), built when the component starts (paused unless
// autoPlay) and rebuilt on request. Tweens are kept when they complete
// (autoKill false) so they can be played again, backwards, or restarted.
//
// Transform kinds are built in; other kinds (colours, fades, fills) come from
// builders that the classes owning those values register with AddBuilder.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/tween/Tween.h"

namespace eng {

class GameObject;

// What a described tween animates; stored as its number in scene data.
enum class TweenKind {
    Move = 0,          // world position to endValue
    LocalMove = 1,     // local position to endValue
    Rotate = 2,        // world Euler angles to endValue (rotateMode)
    LocalRotate = 3,   // local Euler angles to endValue (rotateMode)
    Scale = 4,         // local scale to endValue
    PunchPosition = 5, // punch by endValue (vibrato, elasticity)
    PunchRotation = 6,
    PunchScale = 7,
    ShakePosition = 8, // shake with strength endValue (vibrato, randomness, fadeOut)
    ShakeRotation = 9,
    ShakeScale = 10,
    Color = 11, // colour to endColor (needs a registered builder for the target)
    Fade = 12,  // alpha to endFloat (needs a registered builder)
    Float = 13, // another float (fill, intensity, field of view...) to endFloat (needs a registered builder)
    AnchorPosition =
        14, // anchored position of a rect transform to endValue's x and y (needs a registered builder)
};

struct TweenDescriptor : Record {
    ENG_TYPE(TweenDescriptor)
public:
    TweenKind kind = TweenKind::LocalMove;
    Ref<GameObject> target; // empty: the animation's own object
    Vector3 endValue{0, 0, 0};
    Color endColor = Color::White();
    float endFloat = 0.0f;
    float duration = 1.0f;
    Ease ease = DefaultEase;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    float delay = 0.0f;
    bool relative = false;
    bool ignoreTimeScale = false;
    std::string id;
    RotateMode rotateMode = RotateMode::Fast;
    int vibrato = 10;
    float elasticity = 1.0f;
    float randomness = 90.0f;
    bool fadeOut = true;
    EventList<> onStart;
    EventList<> onComplete;
};

class TweenAnimation : public Component {
    ENG_TYPE(TweenAnimation)
public:
    // Makes a tween of `kind` for the target, or an empty Tween when the target has nothing it fits.
    using Builder = std::function<Tween(GameObject* target, const TweenDescriptor& d)>;

    // Designer fields
    std::vector<TweenDescriptor> animations;
    bool autoPlay = true;
    bool autoKill = false;

    // Lifecycle
    void Start() override;
    void OnDestroy() override;

    // Playing (every animation)
    void Play();
    void PlayBackwards();
    void PlayForward();
    void Pause();
    void Restart();
    void Complete();
    void Kill();
    // Kills the tweens and builds them again from the descriptors (playing when autoPlay).
    void Rebuild();

    // Playing the animations with an id
    void PlayById(const std::string& id);
    void PlayBackwardsById(const std::string& id);
    void PlayForwardById(const std::string& id);
    void RestartById(const std::string& id);
    void PauseById(const std::string& id);

    // The tween built for animations[index] (empty before it is built or once killed).
    Tween GetTween(size_t index) const;

    // Extension: a builder for a non-transform kind, tried after those registered before it; returns an id.
    static int AddBuilder(TweenKind kind, Builder builder);
    static void RemoveBuilder(int id);

private:
    void EnsureBuilt();
    Tween Build(size_t index);
    void ForEach(const std::string* id, const std::function<void(Tween&)>& fn);

    std::vector<Tween> _tweens; // one per descriptor; empty where it could not be built
    bool _built = false;
};

} // namespace eng
