#pragma once
// ConsentSwitch: the animated look of the privacy settings window's
// data-collection toggle: the knob slides across the track (a full slide
// takes SlideSeconds of unscaled time, so a paused game still animates) and
// the track's colour blends from off to on. Mirrored, the on position is on
// the left (right-to-left languages).

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Image;
class RectTransform;
class Toggle;
} // namespace eng

namespace game {

class ConsentSwitch : public eng::Component {
    ENG_TYPE(ConsentSwitch)
public:
    static constexpr float SlideSeconds = 0.12f;

    // Designer data
    eng::Ref<eng::Image> _track;
    eng::Ref<eng::RectTransform> _knob;
    eng::Color _onColor{0.2196078f, 0.6470588f, 0.1411765f, 1};
    eng::Color _offColor{0.72f, 0.74f, 0.78f, 1};
    float _edgePadding = 8;

    // The on position is on the left.
    bool IsMirrored = false;

    void Awake() override;
    void Update() override;

    // Jumps to the toggle's state without animation.
    void Snap();
    // 0 off, 1 on.
    float Position() const { return _position; }

    // The track, the knob and a toggle on the same object are set.
    std::vector<eng::DataIssue> CheckData() const override;

private:
    eng::Toggle* GetToggle();
    float Target();
    void Apply();

    eng::Ref<eng::Toggle> _toggle;
    float _position = 0;
};

} // namespace game
