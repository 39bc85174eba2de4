#pragma once
// Turns SDL events into the engine's input, screen and application state:
// keys, mouse, touch, text, gamepad buttons 0/1 and the left stick, focus and
// quit. Positions
// become screen pixels from the bottom left (pixel centres).

#include <SDL.h>
#include <map>

#include "engine/platform/Input.h"

namespace eng {

class SdlEventTranslator {
public:
    // Window size in SDL's coordinates and the drawable size in pixels.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    void Handle(const SDL_Event& e);
    // KeyCode::None for keys the game does not know.
    static KeyCode MapKey(SDL_Keycode key);

private:
    Vector2 ToScreen(float x, float y) const;
    int FingerFor(SDL_FingerID id, bool create);

    int _windowW = 1, _windowH = 1, _drawableW = 1, _drawableH = 1;
    std::map<SDL_FingerID, int> _fingers;
};

} // namespace eng
