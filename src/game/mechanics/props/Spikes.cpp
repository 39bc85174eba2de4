/*
 * Shuffles the turning pieces, tracks which one is selected and decides when the puzzle is solved.
 * RotateObj completes the selected piece, and its new angle is judged when CheckObj is called with
 * its index. CheckObj stores the verdict in isComplites and counts the false flags, so the result
 * rests on the last check of each piece, not on a fresh look at all the angles. The selection in
 * currIdObj is shared: code that moves it first repaints the old piece, then paints the new one.
 */
#include "game/mechanics/props/Spikes.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"

namespace game {

namespace {
constexpr float ShuffleTweenSeconds = 1.0f;
// Slightly longer than ShuffleTweenSeconds, so OnNotAllComplete comes about 0.1 s after the tweens
// are due to end.
constexpr float NotAllCompleteDelay = 1.1f;
constexpr float LastPieceAngle = 90.0f; // the last piece standing here, alone wrong, is selected
} // namespace

void Spikes::Start() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    // isComplites is a reflected field too, so any values it already holds are dropped here before
    // the shuffle starts counting flags.
    isComplites.assign(actionObjects.size(), false);
    RotateRandom();
    SelectObj();
}

std::vector<eng::DataIssue> Spikes::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (actionObjects.empty())
        issues.push_back({"actionObjects", "list the turning pieces; the puzzle has none to check"});
    eng::CheckEntries(actionObjects, "actionObjects", "a turning piece", issues);
    if (randRotate.empty())
        issues.push_back({"randRotate", "list the angles the pieces are shuffled by (90, 0, -90)"});
    return issues;
}

void Spikes::NextObj() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    // The old piece must get mainMaterial back before currIdObj moves, or it would keep the
    // selected look. With three pieces the index runs 0, 1, 2 and then 0 again.
    Show(currIdObj, mainMaterial.Get());
    currIdObj = currIdObj + 1 < int(actionObjects.size()) ? currIdObj + 1 : 0;
    SelectObj();
}

void Spikes::SelectLastObj() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    Show(currIdObj, mainMaterial.Get());
    currIdObj = int(actionObjects.size()) - 1;
    SelectObj();
}

void Spikes::RotateObj() {
    if (!_data.Usable(*this)) return;                                    // bad designer data: stay idle
    if (currIdObj < 0 || currIdObj >= int(actionObjects.size())) return; // no piece selected
    actionObjects[size_t(currIdObj)]->ForceComplete();
}

void Spikes::RotateRandomTween() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    for (const eng::Ref<ActionObject>& piece : actionObjects)
        eng::Tweens::LocalRotate(piece->GetTransform(), {0.0f, 0.0f, float(DrawAngle())},
                                 ShuffleTweenSeconds);
    isComplites.assign(actionObjects.size(), false);
    StartCoroutine(NotAllCompleteLater(NotAllCompleteDelay));
}

void Spikes::CheckObj(int index) {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    if (index < 0 || index >= int(actionObjects.size())) {
        eng::Log::Error("Spikes on '" + GetGameObject()->GetName() + "': CheckObj(" + std::to_string(index) +
                        ") names no piece; pieces are 0 to " + std::to_string(int(actionObjects.size()) - 1));
        return;
    }
    // Keeps the flags already stored and adds false for pieces without one, so the write below
    // stays in range even if a check arrives before Start has sized the list.
    isComplites.resize(actionObjects.size(), false);
    const bool right = IsRight(index);
    isComplites[size_t(index)] = right;
    eng::Transform* piece = actionObjects[size_t(index)]->GetTransform();
    if (piece->GetChildCount() > 0)
        if (auto* renderer = piece->GetChild(0)->GetGameObject()->GetComponent<eng::Renderer>())
            renderer->SetMaterial(right ? compliteMaterial.Get() : UnCompliteMaterial.Get());

    const int last = int(actionObjects.size()) - 1;
    const long wrong = std::count(isComplites.begin(), isComplites.end(), false);
    // SelectLastObj moves currIdObj, so the SelectObj call in the unsolved branch below then
    // paints the last piece, not the one selected before.
    if (wrong == 1 && AngleZ(last) == LastPieceAngle) SelectLastObj();
    if (wrong == 0) {
        OnAllComplete.Invoke();
        UnSelectObj();
    } else {
        OnNotAllComplete.Invoke();
        SelectObj();
    }
}

void Spikes::RotateRandom() {
    // Stops one short of the end, so the last piece is neither turned nor checked. Its flag stays
    // false from Start, which keeps the wrong count at 1 or more: the shuffle can raise
    // OnNotAllComplete for each piece turned, but not OnAllComplete.
    for (int i = 0; i + 1 < int(actionObjects.size()); ++i) {
        // Added to the read-back angles, so the turn never stacks rounding on the rotation.
        eng::Transform* t = actionObjects[size_t(i)]->GetTransform();
        eng::Vector3 euler = t->GetLocalEulerAngles();
        euler.z += float(DrawAngle());
        t->SetLocalEulerAngles(euler);
        CheckObj(i);
    }
}

void Spikes::SelectObj() { Show(currIdObj, selectMaterial.Get()); }

void Spikes::UnSelectObj() { Show(currIdObj, mainMaterial.Get()); }

void Spikes::Show(int index, eng::Material* material) const {
    if (index < 0 || index >= int(actionObjects.size())) return; // no such piece
    if (auto* renderer = actionObjects[size_t(index)]->GetGameObject()->GetComponent<eng::Renderer>())
        renderer->SetMaterial(material);
}

// Compares floats exactly, and on the world angle, whereas RotateRandom writes local angles: a
// parent's rotation counts too. Under an unrotated parent, a piece at 90 turned by 90 reads 180
// and matches the default completedAngle.
bool Spikes::IsRight(int index) const { return AngleZ(index) == completedAngle; }

// Does no range check of its own; CheckObj has validated the index before it gets here.
float Spikes::AngleZ(int index) const {
    return actionObjects[size_t(index)]->GetTransform()->GetEulerAngles().z;
}

// The list size is the exclusive upper bound: three angles give index 0, 1 or 2. An empty list has
// nothing to draw, which is why CheckData reports it.
int Spikes::DrawAngle() const { return randRotate[size_t(eng::Random::Range(0, int(randRotate.size())))]; }

eng::Routine Spikes::NotAllCompleteLater(float seconds) {
    co_await eng::WaitForSeconds(seconds);
    OnNotAllComplete.Invoke();
}

ENG_REFLECT(Spikes, eng::Component) {
    ENG_FIELD(actionObjects);
    ENG_FIELD(currIdObj);
    ENG_FIELD(selectMaterial);
    ENG_FIELD(mainMaterial);
    ENG_FIELD(compliteMaterial);
    ENG_FIELD(UnCompliteMaterial);
    ENG_FIELD(completedAngle);
    ENG_FIELD(OnAllComplete);
    ENG_FIELD(OnNotAllComplete);
    ENG_FIELD(isComplites);
    ENG_FIELD(randRotate);
    ENG_METHOD(NextObj);
    ENG_METHOD(SelectLastObj);
    ENG_METHOD(RotateObj);
    ENG_METHOD(RotateRandomTween);
    ENG_METHOD(CheckObj);
}

} // namespace game
