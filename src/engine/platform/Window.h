#pragma once
// Window: the game's SDL window with its OpenGL 3.3 core context (through
// libepoxy). Works under X11, Wayland, Xvfb and SDL's "offscreen" driver.
// While open it keeps Screen's size current and feeds its events to Input and
// Application; the application counts as headless again once it closes.

#include <memory>
#include <string>

namespace eng {

struct WindowSettings {
    int width = 540; // portrait phone shape
    int height = 960;
    std::string title = "Two Hands";
    bool resizable = true;
};

class Window {
public:
    // Opens the window and makes its GL context current; nullptr with `error` filled when it cannot.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Frame
    // Handles every pending event (input, resizing, focus, quit).
    void PumpEvents();
    // Shows the frame drawn since the last call.
    void Present();
    // Waits for the display's refresh on Present (when the driver can).
    void SetVsync(bool on);
    // Lets the screen saver dim the screen, or keeps it awake.
    void SetScreenSaverAllowed(bool allowed);

    // Size of the GL drawable in pixels.
    int DrawableWidth() const { return _drawableW; }
    int DrawableHeight() const { return _drawableH; }

private:
    struct Sdl; // the SDL window, context, gamepads and event translator
    Window();
    void UpdateSize();

    std::unique_ptr<Sdl> _sdl;
    int _drawableW = 0, _drawableH = 0;
};

} // namespace eng
