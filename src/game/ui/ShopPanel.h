#pragma once
// ShopPanel: one cell of the skin shop: the skin's picture with a worn
// mark, an owned look and a locked look; its button reports the tap.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Button;
class GameObject;
class Image;
class Sprite;
} // namespace eng

namespace game {

class ShopTap;

class ShopPanel : public eng::Component {
    ENG_TYPE(ShopPanel)
public:
    using OnButtonClick = std::function<void(ShopPanel*)>;

    // Designer data
    eng::Ref<ShopTap> shopTap; // the tab the cell belongs to
    eng::Ref<eng::Image> SkinIcon;
    eng::Ref<eng::GameObject> UseIcon;   // worn mark
    eng::Ref<eng::GameObject> OpenIcon;  // owned look
    eng::Ref<eng::GameObject> CloseIcon; // locked look

    const std::string& SkinId() const { return _skinId; }

    // Sets the picture, the worn mark and the id; the button then reports taps to `action`.
    void Setting(eng::Sprite* sprite, bool isUse, const std::string& skinId, OnButtonClick action);
    // Marks the cell worn or not (and switches its tab on).
    void ChangeUse(bool isUse);
    // Owned look (true) or locked look (false).
    void Unlockedpanel(bool isUse);
    void SetActive(bool isActive);

private:
    eng::Button* CellButton();

    std::string _skinId;
};

} // namespace game
