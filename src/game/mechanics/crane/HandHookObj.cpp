/*
 * Runs a crane hook that goes down, grips and comes up, and carries one caught prop at a time.
 * Activate plays the whole trip, while ActivateDown and ActivateUp play its halves; all three pass
 * through BeginCycle, which refuses a second cycle until EndCycle has run. Near the end of a grip
 * the grab volume is switched on, and OnTriggerStay then hands the first ActionObject it meets to
 * Catch. `_hasKey` links the two sides: it decides whether the claws open again and whether
 * EndCycle reports completion to the prop.
 */
#include "game/mechanics/crane/HandHookObj.h"

#include <cmath>

#include "engine/audio/AudioManager.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "engine/physics/Collider.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "game/mechanics/actions/ActionObject.h"
#include "game/mechanics/triggers/VariableButton.h"

namespace game {

namespace {

// The fixed travel of Activate: the rope's scale and the hook's local y at the bottom and at the top.
constexpr float DownRopeScale = 2.5f;
constexpr float DownHookY = -2.53f;
constexpr float UpRopeScale = 1.0f;
constexpr float UpHookY = -0.675f;
constexpr float TravelSeconds = 1.0f;

constexpr float GripAngle = 35.0f;
constexpr float GripSeconds = 0.5f;
// Seconds into the grip. It must stay below GripSeconds: the 0.1 s left is the time for a catch
// before the cycle looks at `_hasKey` and decides whether to open the claws.
constexpr float GrabVolumeOnAt = 0.4f;
constexpr float CloseAngle = 25.0f;
constexpr float CloseSeconds = 0.5f;
constexpr float OpenAngle = 0.0f;
constexpr float OpenSeconds = 1.0f;
constexpr float PullInSeconds = 0.5f;

// A claw's local Euler angles with x replaced: claws turn about their local x only.
eng::Vector3 ClawPose(const eng::Transform& claw, float angle) {
    // The angle replaces x instead of being added, so repeating the same turn does not wind the
    // claw further.
    eng::Vector3 e = claw.GetLocalEulerAngles();
    e.x = angle;
    return e;
}

} // namespace

void HandHookObj::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    // ActivateUp returns the hook to this height, whereas Activate ends at the fixed UpHookY.
    _startY = hookObj->GetLocalPosition().y;
}

std::vector<eng::DataIssue> HandHookObj::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!hookObj) issues.push_back({"hookObj", "set it to the hook that the rope lowers"});
    // An empty list counts as missing too, since there would be nothing to grip with.
    bool clawMissing = hookClaws.empty();
    for (const auto& claw : hookClaws)
        clawMissing = clawMissing || !claw;
    if (clawMissing) issues.push_back({"hookClaws", "list the claws of the hook, every entry set"});
    if (!rope) issues.push_back({"rope", "set it to the rope scaled with the hook's travel"});
    if (!handCollider || handCollider->GetGameObject() != GetGameObject() || !handCollider->isTrigger)
        issues.push_back({"handCollider", "set it to the grab volume: a trigger collider on this object"});
    if (!center)
        issues.push_back({"center", "set it to the point under the hook where a caught key is held"});
    return issues;
}

// Tested at each use because Start leaves no flag behind when the data is bad. It covers just the
// references the cycles dereference; whether the collider is a trigger on this object is left to
// CheckData.
bool HandHookObj::Assembled() const {
    if (!hookObj || !rope || !center || !handCollider || hookClaws.empty()) return false;
    for (const auto& claw : hookClaws)
        if (!claw) return false;
    return true;
}

bool HandHookObj::Holding() const { return _hasKey && actionObject1; }

// ---- cycles ----

void HandHookObj::Activate() {
    // The steps are chained through completion callbacks: 1 s down, 0.5 s of grip, 1 s up, so 2.5
    // s in all. An empty hook opens its claws while it rises.
    if (!BeginCycle()) return;
    Travel(DownRopeScale, DownHookY).OnComplete(eng::WeakCallback(this, [](HandHookObj& self) {
        self.Grip().OnComplete(eng::WeakCallback(&self, [](HandHookObj& crane) {
            crane.Travel(UpRopeScale, UpHookY).OnComplete(eng::WeakCallback(&crane, &HandHookObj::EndCycle));
            if (!crane._hasKey) crane.TurnClaws(OpenAngle, OpenSeconds);
        }));
    }));
}

void HandHookObj::ActivateDown() {
    if (!BeginCycle()) return;
    // The rope's scale is the absolute value of the target height, so a `_targetY` of -2 stretches
    // the rope to 2. The cycle ends at the bottom, after the grip, which lets ActivateUp start
    // from there.
    Travel(std::fabs(_targetY), _targetY).OnComplete(eng::WeakCallback(this, [](HandHookObj& self) {
        self.Grip().OnComplete(eng::WeakCallback(&self, [](HandHookObj& crane) {
            crane.EndCycle();
            if (!crane._hasKey) crane.TurnClaws(OpenAngle, OpenSeconds);
        }));
    }));
}

void HandHookObj::ActivateUp() {
    if (!BeginCycle()) return;
    Travel(UpRopeScale, _startY).OnComplete(eng::WeakCallback(this, &HandHookObj::EndCycle));
    if (!_hasKey) TurnClaws(OpenAngle, OpenSeconds);
}

bool HandHookObj::BeginCycle() {
    if (!Assembled()) return false; // bad designer data: reported at start
    if (_isPlayed) return false;    // one cycle at a time
    // The volume is off during the way down, so the hook catches nothing it merely passes; Grip
    // switches it on again.
    handCollider->SetEnabled(false);
    _isPlayed = true;
    return true;
}

// Rope and hook share duration and easing so that they stay together, including the overshoot of
// OutBack. Only the hook's tween is returned, and its completion stands for both.
eng::Tween HandHookObj::Travel(float ropeScaleY, float hookY) {
    eng::Tweens::ScaleY(rope.Get(), ropeScaleY, TravelSeconds).SetEase(eng::Ease::OutBack);
    return eng::Tweens::LocalMoveY(hookObj.Get(), hookY, TravelSeconds).SetEase(eng::Ease::OutBack);
}

eng::Sequence HandHookObj::Grip() {
    eng::Sequence grip = eng::Sequence::Create();
    grip.SetTarget(GetTransform());
    for (const auto& claw : hookClaws)
        grip.Insert(0.0f, eng::Tweens::LocalRotate(claw.Get(), ClawPose(*claw, GripAngle), GripSeconds));
    grip.InsertCallback(GrabVolumeOnAt, eng::WeakCallback(this, [](HandHookObj& self) {
                            if (self.handCollider) self.handCollider->SetEnabled(true);
                        }));
    return grip;
}

// Each cycle must finish here, or BeginCycle would refuse all later ones. The flag is cleared
// before ProgressComplete, so a reaction to that call can already start a new cycle. A prop still
// held is told again at the end of every further cycle.
void HandHookObj::EndCycle() {
    _isPlayed = false;
    eng::AudioManager::Current().StopBusOfTransform(eng::SoundBus<"Effect">, GetTransform());
    if (Holding()) actionObject1->ProgressComplete();
}

// ---- claws ----

void HandHookObj::TurnClaws(float angle, float seconds) {
    for (const auto& claw : hookClaws)
        if (claw) eng::Tweens::LocalRotate(claw.Get(), ClawPose(*claw, angle), seconds);
}

void HandHookObj::OpenClaw() {
    if (!Assembled()) return; // bad designer data: reported at start
    TurnClaws(OpenAngle, OpenSeconds);
}

void HandHookObj::CloseClaw() {
    if (!Assembled()) return; // bad designer data: reported at start
    // An opening turn lasts 1 s and this closing one 0.5 s, so an opening tween left running would
    // outlast it and pull the claws open again.
    for (const auto& claw : hookClaws)
        eng::Tweens::Kill(claw.Get());
    TurnClaws(CloseAngle, CloseSeconds);
    // The volume is switched on at once, without waiting for the claws, and outside any cycle.
    handCollider->SetEnabled(true);
}

// ---- the catch ----

void HandHookObj::OnTriggerStay(eng::Collider* other) {
    // Contact can be reported repeatedly while a prop stays inside the volume; `_hasKey` lets the
    // first catch through and drops the rest.
    if (_hasKey || !other) return; // one key at a time
    if (!Assembled()) return;      // bad designer data: reported at start
    ActionObject* key = other->GetComponent<ActionObject>();
    if (!key) return; // only completion props are caught
    Catch(key);
}

void HandHookObj::Catch(ActionObject* key) {
    eng::AudioManager::Current().PlaySoundAt(eng::Sound<"Effect", "put">, GetTransform());
    eng::Transform* held = key->GetTransform();
    // The prop is attached first, so that local zero means `center` and the move below pulls it
    // there in 0.5 s.
    held->SetParent(center.Get(), true);
    actionObject1 = key;
    // Set together with actionObject1, as Holding needs both.
    _hasKey = true;
    eng::Tweens::LocalMove(held, {0, 0, 0}, PullInSeconds);
    for (const auto& button : buttons)
        if (button) button->TriggerComplete(false);
}

ENG_REFLECT(HandHookObj, eng::Component) {
    ENG_FIELD(hookObj);
    ENG_FIELD(hookClaws);
    ENG_FIELD(rope);
    ENG_FIELD(handCollider);
    ENG_FIELD(buttons);
    ENG_FIELD(center);
    // Designer data, unlike `_startY`, which Start measures from the hook.
    ENG_FIELD(_targetY);
    ENG_METHOD(Activate);
    ENG_METHOD(ActivateDown);
    ENG_METHOD(ActivateUp);
    ENG_METHOD(RePlayed);
    ENG_METHOD(DropKey);
    ENG_METHOD(OpenClaw);
    ENG_METHOD(CloseClaw);
}

} // namespace game
