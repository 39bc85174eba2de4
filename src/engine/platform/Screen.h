#pragma once
// The screen (window or headless surface): size in pixels and the safe area.
// The window keeps it current; headless runs use 540x960 unless set.

#include "engine/core/Math.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(Vector2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

class Screen {
public:
    static int Width();
    static int Height();
    // Pixels of the screen not covered by notches or rounded corners (origin bottom left).
    static Rect SafeArea();
    static float Dpi();

    static void SetSize(int width, int height); // also resets the safe area to the whole screen
    static void SetSafeArea(const Rect& area);
};

} // namespace eng
