/*
 * Calls the shop camera's show and hide methods by name and checks that exactly one of the two
 * camera objects is active after each call.
 */
#include <gtest/gtest.h>

#include "engine/data/Reflection.h"
#include "game/meta/ShopCamera.h"
#include "support/TestWorld.h"

using namespace game;

TEST(ShopCamera, SwitchesBetweenItselfAndTheDefaultCameraFromWiredCalls) {
    eng::test::TestWorld world;
    eng::GameObject* main = world.CreateGameObject("Main Camera");
    eng::GameObject* shop = world.CreateGameObject("Shop Camera");
    auto* camera = shop->AddComponent<ShopCamera>();
    camera->defaultCamera = main;
    // Starts switched off, so the first check proves that the call turned it on.
    shop->SetActive(false);

    // The shop's interface events call these by name.
    ASSERT_TRUE(eng::InvokeMethod(camera, "ShowShopCamera"));
    EXPECT_TRUE(shop->ActiveSelf());
    EXPECT_FALSE(main->ActiveSelf());
    ASSERT_TRUE(eng::InvokeMethod(camera, "HideShopCamera"));
    EXPECT_FALSE(shop->ActiveSelf());
    EXPECT_TRUE(main->ActiveSelf());
}
