/*
 * Swaps two cameras by toggling their objects; either way the incoming one goes on before the
 * outgoing one goes off, so there is no gap.
 */
#include "game/meta/ShopCamera.h"

namespace game {

void ShopCamera::ShowShopCamera() {
    GetGameObject()->SetActive(true);
    if (defaultCamera) defaultCamera->SetActive(false);
}

void ShopCamera::HideShopCamera() {
    if (defaultCamera) defaultCamera->SetActive(true);
    GetGameObject()->SetActive(false);
}

ENG_REFLECT(ShopCamera, eng::Component) {
    ENG_FIELD(defaultCamera);
    ENG_METHOD(ShowShopCamera);
    ENG_METHOD(HideShopCamera);
}

} // namespace game
