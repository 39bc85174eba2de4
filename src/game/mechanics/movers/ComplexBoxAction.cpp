/*
 * Turns a platform from face to face and opens or closes all the faces together. Start hooks
 * Rotate to the control trigger, announces the first face and redirects the end of its opening to
 * OnOpenBox. Rotate then runs in two halves: the old face is disabled and the trigger blocked at
 * once, while the new face is enabled and the trigger released when the tween ends.
 */
#include "game/mechanics/movers/ComplexBoxAction.h"

#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenAnimation.h"
#include "game/level/MechTrigger.h"

namespace game {

namespace {

constexpr float TurnSeconds = 0.8f;

// When a described tween ends: endless loops never do.
float EndTime(const eng::TweenDescriptor& d) {
    if (d.loops < 0) return 1e30f;
    // The delay counts once and a loop count of 0 counts as one play: delay 0.5 and duration 1
    // give 1.5 with 0 loops and 3.5 with 3.
    return d.delay + d.duration * float(d.loops < 1 ? 1 : d.loops);
}

} // namespace

void ComplexBoxAction::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    // The flag is read here only, so changing it after Start neither adds nor removes the
    // listener.
    if (OnHandConnect && _controlTrigger)
        _controlTrigger->OnHandConnect.AddListener(eng::WeakCallback(this, &ComplexBoxAction::Rotate));
    _sideBoxes[size_t(_curSideBoxId)].OnEnable.Invoke();
    RouteFirstFaceOpened();
}

std::vector<eng::DataIssue> ComplexBoxAction::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (_sideBoxes.empty()) issues.push_back({"_sideBoxes", "list the faces of the box, at least one"});
    if (!_rotatePlatform)
        issues.push_back({"_rotatePlatform", "set it to the platform that turns the faces"});
    return issues;
}

// The first face's opening (its animation that ends last) raises OnOpenBox instead of its own list.
void ComplexBoxAction::RouteFirstFaceOpened() {
    eng::TweenAnimation* animation = _sideBoxes.front().obj.Get();
    if (!animation || animation->animations.empty()) return; // a face without an animation never opens
    eng::TweenDescriptor* last = &animation->animations.front();
    // The strict comparison keeps the earlier animation when two end together, and so also the
    // first of several endless ones.
    for (auto& d : animation->animations)
        if (EndTime(d) > EndTime(*last)) last = &d;
    last->onComplete = eng::EventList<>();
    last->onComplete.RemoveAllListeners();
    last->onComplete.AddListener(
        eng::WeakCallback(this, [](ComplexBoxAction& self) { self.OnOpenBox.Invoke(); }));
    animation->Rebuild();
}

void ComplexBoxAction::Rotate() {
    if (_sideBoxes.empty() || !_rotatePlatform) return; // bad designer data: reported at start
    _sideBoxes[size_t(_curSideBoxId)].OnDisabled.Invoke();
    if (_controlTrigger) _controlTrigger->ForceBlock();
    // The last face leads back to the first: with 3 faces, index 2 gives (2 + 1) % 3 = 0.
    const int32_t next = (_curSideBoxId + 1) % int32_t(_sideBoxes.size());
    eng::Tweens::LocalRotate(_rotatePlatform.Get(), {0, _sideBoxes[size_t(next)].targetYRotate, 0},
                             TurnSeconds)
        .SetEase(eng::Ease::Linear)
        .OnComplete(eng::WeakCallback(this, [next](ComplexBoxAction& self) {
            // The index moves on at arrival, so CurSideBoxId still names the old face during the
            // turn. It is set before OnEnable so that listeners read the new one.
            self._curSideBoxId = next;
            self._sideBoxes[size_t(next)].OnEnable.Invoke();
            if (self._controlTrigger) self._controlTrigger->RemoveBlocks();
        }));
}

void ComplexBoxAction::OpenBox() {
    if (_controlTrigger) _controlTrigger->TriggerComplete(false);
    for (const auto& face : _sideBoxes)
        if (face.obj) face.obj->PlayForward();
}

void ComplexBoxAction::CloseBox() {
    if (_controlTrigger) _controlTrigger->TriggerRefresh();
    // Raised before the faces start to play back, whereas OnOpenBox waits for the end of an
    // animation.
    OnCloseBox.Invoke();
    for (const auto& face : _sideBoxes)
        if (face.obj) face.obj->PlayBackwards();
}

ENG_REFLECT(ComplexBoxAction, eng::Component) {
    ENG_FIELD(_controlTrigger);
    ENG_FIELD(OnHandConnect);
    ENG_FIELD(_rotatePlatform);
    ENG_FIELD(_sideBoxes);
    ENG_FIELD(OnOpenBox);
    ENG_FIELD(OnCloseBox);
    ENG_METHOD(Rotate);
    ENG_METHOD(OpenBox);
    ENG_METHOD(CloseBox);
}

ENG_REFLECT_NESTED(ComplexBoxAction, SideBox, eng::Record) {
    ENG_FIELD(OnEnable);
    ENG_FIELD(OnDisabled);
    ENG_FIELD(targetYRotate);
    ENG_FIELD(obj);
}

} // namespace game
