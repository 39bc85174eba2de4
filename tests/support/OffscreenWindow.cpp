/*
 * Chooses SDL's video driver through the environment, which must happen before the window opens.
 */
#include "support/OffscreenWindow.h"

#include <cstdlib>

namespace eng::test {

std::unique_ptr<Window> OpenOffscreenWindow(std::string* error, int width, int height) {
    // The final 0 keeps a value that is already set.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowSettings settings;
    // Zero or less keeps the default size.
    if (width > 0) settings.width = width;
    if (height > 0) settings.height = height;
    return Window::Open(settings, error);
}

} // namespace eng::test
