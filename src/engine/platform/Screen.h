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
    bool IsEmpty() const { return width <= 0.0f || height <= 0.0f; }
    // The part both rectangles cover (zero size when they do not meet).
    Rect Intersection(const Rect& o) const {
        float x0 = x > o.x ? x : o.x, y0 = y > o.y ? y : o.y;
        float x1 = xMax() < o.xMax() ? xMax() : o.xMax(), y1 = yMax() < o.yMax() ? yMax() : o.yMax();
        return Rect{x0, y0, x1 > x0 ? x1 - x0 : 0.0f, y1 > y0 ? y1 - y0 : 0.0f};
    }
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
