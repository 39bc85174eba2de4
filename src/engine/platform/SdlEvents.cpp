/*
 * Takes SDL events one at a time and passes them on to Input and Application. Mouse positions are
 * scaled from window units to drawable pixels, and touch positions from fractions of the window,
 * both with y flipped to grow upwards. SetSizes has to be called after each size change, as both
 * conversions use the stored sizes. The finger map lasts from one event to the next and gives each
 * finger on the screen a small stable number.
 */
#include "engine/platform/SdlEvents_internal.h"

#include <algorithm>

#include "engine/platform/Application.h"

namespace eng {

void SdlEventTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    // At least 1, so that a window reported with zero size cannot cause a division by zero in
    // ToScreen.
    _windowW = std::max(windowWidth, 1);
    _windowH = std::max(windowHeight, 1);
    _drawableW = std::max(drawableWidth, 1);
    _drawableH = std::max(drawableHeight, 1);
}

KeyCode SdlEventTranslator::MapKey(SDL_Keycode key) {
    // The three range checks need KeyCode's letters, digits and function keys to be consecutive
    // and in SDL's order. SDLK_c, for example, is 2 past SDLK_a and maps to KeyCode::A + 2.
    if (key >= SDLK_a && key <= SDLK_z) return KeyCode(int(KeyCode::A) + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return KeyCode(int(KeyCode::Alpha0) + (key - SDLK_0));
    if (key >= SDLK_F1 && key <= SDLK_F12) return KeyCode(int(KeyCode::F1) + (key - SDLK_F1));
    switch (key) {
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_RETURN:
        return KeyCode::Return;
    case SDLK_KP_ENTER:
        return KeyCode::KeypadEnter;
    case SDLK_ESCAPE:
        return KeyCode::Escape;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    default:
        return KeyCode::None;
    }
}

// Half a unit is added before scaling to hit the middle of the window unit. With an 800x600 window
// and a 1600x1200 drawable the scale is 2, so (0, 0) at the top left becomes (1, 1199) and (799,
// 599) becomes (1599, 1).
Vector2 SdlEventTranslator::ToScreen(float x, float y) const {
    float sx = float(_drawableW) / float(_windowW), sy = float(_drawableH) / float(_windowH);
    return {(x + 0.5f) * sx, float(_drawableH) - (y + 0.5f) * sy};
}

// Gives the engine's number for an SDL finger. An unknown finger gets a new number if `create` is
// set and -1 otherwise.
int SdlEventTranslator::FingerFor(SDL_FingerID id, bool create) {
    auto it = _fingers.find(id);
    if (it != _fingers.end()) return it->second;
    if (!create) return -1;
    // The lowest id no finger on the screen uses, as touch screens number them.
    int free = 0;
    // If fingers 0 and 1 are down and 0 lifts, the next finger gets 0 while the other keeps 1. The
    // search ends because the map is finite.
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& kv) { return kv.second == free; }))
        ++free;
    _fingers[id] = free;
    return free;
}

void SdlEventTranslator::Handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        Application::Quit(0);
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            Application::SetFocused(true);
        else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
            Application::SetFocused(false);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Auto-repeat is dropped, so a held key is injected as one press and one release.
        if (e.key.repeat) break;
        KeyCode k = MapKey(e.key.keysym.sym);
        if (k != KeyCode::None) Input::InjectKey(k, e.type == SDL_KEYDOWN);
        break;
    }
    case SDL_TEXTINPUT:
        Input::InjectText(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        // SDL also makes mouse events out of touches and marks them with SDL_TOUCH_MOUSEID. The
        // flag passes this on, since the same finger is injected as a touch as well.
        Input::InjectMouseMove(ToScreen(float(e.motion.x), float(e.motion.y)),
                               e.motion.which == SDL_TOUCH_MOUSEID);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                     : e.button.button == SDL_BUTTON_RIGHT  ? 1
                     : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                            : -1;
        // Side buttons and others have no number here and are ignored before the pointer is moved.
        if (button < 0) break;
        // The press happens where the pointer is, even without a motion event before it.
        bool fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
        Input::InjectMouseMove(ToScreen(float(e.button.x), float(e.button.y)), fromTouch);
        Input::InjectMouseButton(button, e.type == SDL_MOUSEBUTTONDOWN, fromTouch);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        bool down = e.type == SDL_FINGERDOWN;
        // Only a finger going down may add an entry. Motion and lifting must find the one made
        // then.
        int id = FingerFor(e.tfinger.fingerId, down);
        if (id < 0) break; // a finger that went down before the window saw it
        // SDL gives finger positions as fractions from 0 to 1, so the window size is not needed.
        // On a 1600x1200 drawable, (0.25, 0.25) becomes (400, 900).
        Vector2 p{e.tfinger.x * float(_drawableW), (1.0f - e.tfinger.y) * float(_drawableH)};
        TouchPhase phase = down                     ? TouchPhase::Began
                           : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                    : TouchPhase::Moved;
        Input::SetTouchSupported(true); // a touch screen can be plugged in while the game runs
        Input::InjectTouch(id, phase, p);
        // The entry is removed after the Ended touch is injected, which frees its number for the
        // next finger. Left in place, the number would stay taken.
        if (e.type == SDL_FINGERUP) _fingers.erase(e.tfinger.fingerId);
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        // Only these two buttons are mapped, and they arrive as keys. Other gamepad buttons do
        // nothing.
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A)
            Input::InjectKey(KeyCode::JoystickButton0, down);
        else if (e.cbutton.button == SDL_CONTROLLER_BUTTON_B)
            Input::InjectKey(KeyCode::JoystickButton1, down);
        break;
    }
    case SDL_CONTROLLERAXISMOTION: {
        // The axis runs from -32768 to 32767, so dividing by 32767 gives slightly less than -1 at
        // the low end. The clamp makes both ends exact.
        float value = std::max(-1.0f, float(e.caxis.value) / 32767.0f);
        // SDL's stick y grows downwards; the engine's "Vertical" grows upwards.
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX)
            Input::InjectAxis("Horizontal", value);
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
            Input::InjectAxis("Vertical", -value);
        break;
    }
    default:
        break;
    }
}

} // namespace eng
