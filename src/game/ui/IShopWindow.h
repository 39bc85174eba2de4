#pragma once
// IShopWindow: what the level interface asks of the skin shop window.

#include <string>

namespace game {

class IShopWindow {
public:
    virtual ~IShopWindow() = default;
    // Shows the shop with that skin's cell marked worn (the active skin when the id is empty).
    virtual void Open(const std::string& idActiveSkin) = 0;
    // Hides the shop.
    virtual void Close() = 0;
};

} // namespace game
