#pragma once
// IShop: the content of a hub room that a pay-in pad (ShopZone) sells.

namespace game {

class IShop {
public:
    virtual ~IShop() = default;
    // Shows the room as bought or not; called by its pad when the hub starts.
    virtual void Initialize(bool isSold) = 0;
};

} // namespace game
