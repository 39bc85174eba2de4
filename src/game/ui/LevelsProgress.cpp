/*
 * Shows progress through a floor's rooms as a row of indicators, a filled bar and a typed floor
 * caption. The level controller's events drive it: a stage start fades the strip in and types the
 * caption, room starts and finishes recolour indicators and move the bar, the next floor fades the
 * strip out, and a bonus level hides it. Handlers return early once destruction has been
 * requested. Bar values go through Fill, so they scale with the number of indicators.
 */
#include "game/ui/LevelsProgress.h"

#include <algorithm>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/routine/Waits.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Text.h"
#include "game/level/GameController.h"

namespace game {

void LevelsProgress::OnInjected() {
    GameController* gc = gameController.Get();
    if (!gc || _subscribed) return;
    // Serves as the guard against subscribing twice and as the record of which controller holds
    // the five tokens.
    _subscribed = gc;
    using Self = LevelsProgress;
    _roomStart = gc->OnRoomStart.Subscribe(eng::WeakCallback(this, &Self::RoomStart));
    _roomFinish = gc->OnRoomFinish.Subscribe(eng::WeakCallback(this, &Self::RoomFinish));
    _startStage = gc->OnStartStage.Subscribe(eng::WeakCallback(this, &Self::StageStart));
    _nextFloor = gc->OnNextFloor.Subscribe(eng::WeakCallback(this, &Self::NextFloor));
    _bonusStart = gc->OnStartBonusLevel.Subscribe(eng::WeakCallback(this, &Self::BonusLevelStart));
}

void LevelsProgress::OnRelease() {
    if (GameController* gc = _subscribed.Get()) {
        gc->OnRoomStart.Unsubscribe(_roomStart);
        gc->OnRoomFinish.Unsubscribe(_roomFinish);
        gc->OnStartStage.Unsubscribe(_startStage);
        gc->OnNextFloor.Unsubscribe(_nextFloor);
        gc->OnStartBonusLevel.Unsubscribe(_bonusStart);
    }
    _subscribed = nullptr;
}

std::vector<eng::DataIssue> LevelsProgress::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!gameController)
        issues.push_back({"gameController", "set it to the level controller the strip follows"});
    if (!progressBar) issues.push_back({"progressBar", "set it to the filled bar image"});
    if (indicators.empty()) issues.push_back({"indicators", "add one indicator per room of a floor"});
    // Names the faulty entry by its index, for example indicators[2].roomImage, so it can be found
    // in the data.
    for (size_t i = 0; i < indicators.size(); ++i)
        if (!indicators[i].roomImage)
            issues.push_back(
                {"indicators[" + std::to_string(i) + "].roomImage", "set it to the room's image"});
    return issues;
}

void LevelsProgress::StageStart(int stageNum) {
    if (IsDestroyRequested()) return;
    if (canvasGroup) eng::Tweens::FadeTo(canvasGroup.Get(), 1.0f, 1.0f);
    // The writer appends to the text on screen, so an old one still running would mix its letters
    // into the new caption.
    StopCoroutine(textWriter);
    // A bonus level may have switched the object off.
    GetGameObject()->SetActive(true);
    // Stage numbers start at 0 while the caption starts at 1: stage 0 reads "floor 1".
    floorTextValue = fmt::format("floor {0}", stageNum + 1);
    textWriter = StartCoroutine(TypeFloorText());
}

// Types one character per LetterSeconds, the first without delay, so the seven characters of
// "floor 1" take six waits. The label itself holds the text typed so far.
eng::Routine LevelsProgress::TypeFloorText() {
    if (floorText) floorText->SetText("");
    for (size_t i = 0; i < floorTextValue.size(); ++i) {
        if (i > 0) co_await eng::WaitForSeconds(LetterSeconds);
        if (floorText) floorText->SetText(floorText->GetText() + floorTextValue[i]);
    }
    textWriter = {};
}

// Rebuilds the whole strip from the room index, so it comes out right even if earlier events were
// missed. With five indicators and room 2, rooms 0 and 1 are done, 3 and 4 inactive, and the bar
// goes to 2/5 = 0.4.
void LevelsProgress::RoomStart(int room) {
    if (IsDestroyRequested()) return;
    GetGameObject()->SetActive(true);
    const int count = int(indicators.size());
    // Rooms beyond the strip stay on the last indicator: room 7 of five gives 4. An empty strip
    // gives -1, which the range test further down rejects.
    const int s = std::min(room, count - 1);
    for (int i = 0; i < count; ++i) {
        const LevelsProgressIndicator& r = indicators[i];
        const bool done = i < s;
        if (r.completedIcon) r.completedIcon->GetGameObject()->SetActive(done);
        Apply(r, done ? compliteRoom : notActiveRoom);
    }
    if (progressBar) eng::Tweens::FillTo(progressBar.Get(), Fill(s), 0.1f).SetEase(eng::Ease::OutQuad);
    if (s >= 0 && s < count) {
        Pop(indicators[s].outline);
        // Overrides the inactive colours that the loop has just given this room.
        Apply(indicators[s], activeRoom);
    }
}

// Unlike RoomStart, ignores a room outside the strip instead of clamping it.
void LevelsProgress::RoomFinish(int room) {
    if (IsDestroyRequested() || room < 0 || room >= int(indicators.size())) return;
    const LevelsProgressIndicator& r = indicators[room];
    if (r.completedIcon) {
        r.completedIcon->GetGameObject()->SetActive(true);
        eng::Tweens::PunchRotation(r.completedIcon->GetTransform(), {0.0f, 0.0f, 90.0f}, 0.5f, 5, 1.0f);
    }
    Pop(r.outline);
    Apply(r, compliteRoom);
    // The finished room counts as filled: room 2 of five moves the bar to 3/5 = 0.6, the value
    // RoomStart then sets for room 3.
    if (progressBar) eng::Tweens::FillTo(progressBar.Get(), Fill(room + 1), 1.5f).SetEase(eng::Ease::OutQuad);
}

void LevelsProgress::NextFloor() {
    if (IsDestroyRequested() || !canvasGroup) return;
    // The caption is cleared only when the fade has ended, so it does not vanish while the strip
    // is still visible.
    eng::Tweens::FadeTo(canvasGroup.Get(), 0.0f, 1.0f)
        .OnComplete(eng::WeakCallback(this, [](LevelsProgress& self) {
            if (self.floorText) self.floorText->SetText("");
        }));
}

void LevelsProgress::BonusLevelStart() {
    if (IsDestroyRequested()) return;
    // The next StageStart or RoomStart switches the object on again.
    GetGameObject()->SetActive(false);
}

float LevelsProgress::Fill(int rooms) const {
    // The strip counts its own rooms: the shipped floors have five.
    if (indicators.empty()) return 0.0f;
    return std::clamp(float(rooms) / float(indicators.size()), 0.0f, 1.0f);
}

// Repaints one indicator from a colour set; the Shodow colour serves both the shadow and the
// second outline, and unset parts are skipped.
void LevelsProgress::Apply(const LevelsProgressIndicator& room, const ColorIndecator& colours) {
    if (room.roomImage) room.roomImage->SetColor(colours.Indecator);
    if (room.outline) room.outline->SetColor(colours.Outline);
    if (room.shadow) room.shadow->SetEffectColor(colours.Shodow);
    if (room.outline2) room.outline2->SetEffectColor(colours.Shodow);
}

void LevelsProgress::Pop(const eng::Ref<eng::Image>& image) {
    if (!image) return;
    eng::Transform* t = image->GetTransform();
    // The tween below runs from 1.2 back to the scale found at its start. Finishing an earlier pop
    // first makes that the resting scale; otherwise repeated pops would leave the outline
    // enlarged.
    eng::Tweens::Complete(t);
    eng::Tweens::Scale(t, 1.2f, 0.2f).From();
}

ENG_REFLECT(LevelsProgressIndicator, eng::Record) {
    ENG_FIELD(roomImage);
    ENG_FIELD(completedIcon);
    ENG_FIELD(outline);
    ENG_FIELD(shadow);
    ENG_FIELD(outline2);
}

ENG_REFLECT(ColorIndecator, eng::Record) {
    ENG_FIELD(Indecator);
    ENG_FIELD(Outline);
    ENG_FIELD(Shodow);
}

ENG_REFLECT(LevelsProgress, eng::Component) {
    ENG_FIELD(gameController);
    ENG_FIELD(indicators);
    ENG_FIELD(imageBoss);
    ENG_FIELD(progressBar);
    ENG_FIELD(floorText);
    ENG_FIELD(activeRoom);
    ENG_FIELD(compliteRoom);
    ENG_FIELD(notActiveRoom);
    ENG_FIELD(canvasGroup);
    ENG_METHOD(StageStart);
    ENG_METHOD(RoomStart);
    ENG_METHOD(RoomFinish);
    ENG_METHOD(NextFloor);
    ENG_METHOD(BonusLevelStart);
}

} // namespace game
