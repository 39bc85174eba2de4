#include "engine/platform/Window.h"

#include <SDL.h>
#include <cstring>
#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SdlEvents_internal.h"

namespace eng {
namespace {

// The GL driver stays loaded for the rest of the process: loading it again for every window is slow,
// and unloading it leaves allocations behind that leak checkers can no longer attribute.
void PinGlDriver() {
    std::vector<std::string> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
            return 0;
        },
        &drivers);
    for (const std::string& d : drivers)
        dlopen(d.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
}

} // namespace

struct Window::Sdl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool controllers = false;
    std::vector<SDL_GameController*> pads;
    std::vector<std::string> padNames; // one per pad seen, "" once unplugged
    SdlEventTranslator translator;

    void PadAdded(int deviceIndex);
    void PadRemoved(SDL_JoystickID id);
};

void Window::Sdl::PadAdded(int deviceIndex) {
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) return;
    pads.push_back(pad);
    const char* name = SDL_GameControllerName(pad);
    padNames.emplace_back(name && *name ? name : "Gamepad");
    Input::SetJoystickNames(padNames);
}

void Window::Sdl::PadRemoved(SDL_JoystickID id) {
    for (size_t i = 0; i < pads.size(); ++i) {
        if (!pads[i] || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pads[i])) != id) continue;
        SDL_GameControllerClose(pads[i]);
        pads[i] = nullptr;
        padNames[i].clear();
        Input::SetJoystickNames(padNames);
        // A stick held when the pad went away must not stay held.
        Input::InjectAxis("Horizontal", 0);
        Input::InjectAxis("Vertical", 0);
        return;
    }
}

Window::Window()
    : _sdl(std::make_unique<Sdl>()) {}

std::unique_ptr<Window> Window::Open(const WindowSettings& settings, std::string* error) {
    auto fail = [&](const std::string& what) -> std::unique_ptr<Window> {
        if (error) *error = what + ": " + SDL_GetError();
        return nullptr;
    };
    // Touches also move the mouse pointer, as on a phone; the mouse makes no touches.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("SDL video does not start");
    std::unique_ptr<Window> w(new Window());
    w->_sdl->controllers = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;

    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    Uint32 flags =
        SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
    w->_sdl->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                       settings.width, settings.height, flags);
    if (!w->_sdl->window) return fail("The window does not open");
    w->_sdl->context = SDL_GL_CreateContext(w->_sdl->window);
    if (!w->_sdl->context) return fail("No OpenGL 3.3 core context");
    if (SDL_GL_MakeCurrent(w->_sdl->window, w->_sdl->context) != 0)
        return fail("The OpenGL context cannot be made current");
    if (epoxy_gl_version() < 33) {
        if (error) *error = "OpenGL 3.3 is needed; this driver offers " + std::to_string(epoxy_gl_version());
        return nullptr;
    }
    PinGlDriver();
    w->UpdateSize();
    Input::SetTouchSupported(SDL_GetNumTouchDevices() > 0);
    Application::SetHeadless(false);
    Application::SetFocused(true);
    return w;
}

Window::~Window() {
    for (SDL_GameController* pad : _sdl->pads)
        if (pad) SDL_GameControllerClose(pad);
    Input::SetJoystickNames({});
    if (_sdl->context) SDL_GL_DeleteContext(_sdl->context);
    if (_sdl->window) SDL_DestroyWindow(_sdl->window);
    if (_sdl->controllers) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    // Only the subsystems opened here: audio may still be playing.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    Application::SetHeadless(true);
}

void Window::UpdateSize() {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(_sdl->window, &ww, &wh);
    SDL_GL_GetDrawableSize(_sdl->window, &_drawableW, &_drawableH);
    _sdl->translator.SetSizes(ww, wh, _drawableW, _drawableH);
    if (_drawableW != Screen::Width() || _drawableH != Screen::Height())
        Screen::SetSize(_drawableW, _drawableH);
}

void Window::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
        if (e.type == SDL_CONTROLLERDEVICEADDED) {
            _sdl->PadAdded(e.cdevice.which);
            continue;
        }
        if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
            _sdl->PadRemoved(e.cdevice.which);
            continue;
        }
        _sdl->translator.Handle(e);
    }
}

// Not every swap flushes (the offscreen driver's does not): unflushed frames pile up in the driver
// with every buffer they used.
void Window::Present() {
    glFlush();
    SDL_GL_SwapWindow(_sdl->window);
}

void Window::SetVsync(bool on) {
    // Drivers without a swap control (offscreen) simply keep their own pace.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0 && on)
        Log::Info("Vsync is not available; frames are not synchronised");
}

void Window::SetScreenSaverAllowed(bool allowed) {
    if (allowed)
        SDL_EnableScreenSaver();
    else
        SDL_DisableScreenSaver();
}

} // namespace eng
