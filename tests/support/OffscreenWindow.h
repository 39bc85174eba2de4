#pragma once
// A real GL window for tests and benchmarks that draw, on SDL's offscreen driver unless
// SDL_VIDEODRIVER names another, so no display is needed.

#include <memory>
#include <string>

#include "engine/platform/Window.h"

namespace eng::test {

// Opens a window of the given size (default: the game's own); nullptr and `error` on failure.
std::unique_ptr<Window> OpenOffscreenWindow(std::string* error, int width = 0, int height = 0);

} // namespace eng::test
