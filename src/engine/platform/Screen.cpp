/*
 * Keeps the screen size and safe area in one static state, made on first use. SetSize resets the
 * safe area, so a custom one must be set after it.
 */
#include "engine/platform/Screen.h"

namespace eng {
namespace {
struct ScreenState {
    int width = 540, height = 960;
    Rect safe{0, 0, 540, 960};
};
ScreenState& S() {
    static ScreenState s;
    return s;
}
} // namespace

int Screen::Width() { return S().width; }
int Screen::Height() { return S().height; }
Rect Screen::SafeArea() { return S().safe; }
float Screen::Dpi() { return 160.0f; }

void Screen::SetSize(int width, int height) {
    S().width = width;
    S().height = height;
    S().safe = {0, 0, float(width), float(height)};
}

void Screen::SetSafeArea(const Rect& area) { S().safe = area; }

} // namespace eng
