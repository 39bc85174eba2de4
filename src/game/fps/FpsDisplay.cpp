/*
 * Writes the counter's average to a label every frame. Awake finds or adds the counter, and Update
 * passes its average to Display, which picks a prepared text and a colour.
 */
#include "game/fps/FpsDisplay.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/fps/FpsCounter.h"

namespace game {

FpsDisplay::FpsDisplay() {
    for (int i = 0; i < 100; ++i)
        _stringsFrom00To99[size_t(i)] = {char('0' + i / 10), char('0' + i % 10)};
}

void FpsDisplay::Awake() {
    // The display reads a counter on its own object; one is added when the designer left it out.
    _fpsCounter = GetComponent<FpsCounter>();
    if (!_fpsCounter) _fpsCounter = GetGameObject()->AddComponent<FpsCounter>();
}

void FpsDisplay::Update() {
    if (!_fpsCounter) return;
    Display(_averageLabel.Get(), _fpsCounter->AverageFPS());
}

void FpsDisplay::Display(eng::Text* label, int fps) {
    if (!label) return;
    // The clamp keeps the index inside the table: 144 shows as "99", while the colour is still
    // chosen by 144.
    label->SetText(_stringsFrom00To99[size_t(std::clamp(fps, 0, 99))]);
    // With thresholds 50, 30 and 0, a rate of 42 skips 50 and takes 30. If none is reached, the
    // label keeps its colour.
    for (const FPSColor& entry : _fpsColors) {
        if (entry.MinFPS > fps) continue;
        label->SetColor(entry.Color);
        return;
    }
}

ENG_REFLECT_NESTED(FpsDisplay, FPSColor, eng::Record) {
    ENG_FIELD(Color);
    ENG_FIELD(MinFPS);
}

ENG_REFLECT(FpsDisplay, eng::Component) {
    ENG_FIELD(_averageLabel);
    ENG_FIELD(_fpsColors);
}

} // namespace game
