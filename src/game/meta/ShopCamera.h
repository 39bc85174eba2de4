#pragma once
// ShopCamera: the camera that shows the hands in the skin shop; the shop's
// interface events switch between it and the scene's default camera.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace game {

class ShopCamera : public eng::Component {
    ENG_TYPE(ShopCamera)
public:
    eng::Ref<eng::GameObject> defaultCamera;

    // Turns this camera's object on and the default camera off.
    void ShowShopCamera();
    // Turns the default camera back on and this camera's object off.
    void HideShopCamera();
};

} // namespace game
