/*
 * Gives window tests a fresh world and drives it with injected input, one frame at a time. Input,
 * application state and the focus highlight's flag are shared by the whole process, so the
 * constructor resets them before a test builds anything. The helpers add an event system or canvas
 * when a test needs one, and Selected() reads the result of navigation back as an object name.
 */
#pragma once
// A headless world with the interface module, a phone-sized screen and the
// game's assets folder, for the consent windows and their navigation.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UiModule.h"
#include "game/consent/GDPRWindowFocusHighlight.h"
#include "support/TestWorld.h"

namespace game::test {

class ConsentWindowRig : public ::testing::Test {
protected:
    ConsentWindowRig() {
        eng::Input::Reset();
        eng::Application::Reset();
        eng::Screen::SetSize(540, 960);
        eng::UiModule::Install(world);
        world.Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        GDPRWindowFocusHighlight::SetNavigatingWithoutPointer(false);
    }
    ~ConsentWindowRig() override {
        // This runs before the world member is destroyed, so no key or touch injected by the test
        // is left for the next one.
        eng::Input::Reset();
        eng::Application::Reset();
    }

    // Pass false to get an event system without an input module on its object.
    eng::EventSystem* MakeEventSystem(bool standardModule = true) {
        eng::GameObject* go = world.CreateGameObject("GameEventSystem");
        if (standardModule) go->AddComponent<eng::StandaloneInputModule>();
        return go->AddComponent<eng::EventSystem>();
    }

    eng::Transform* MakeCanvas(const std::string& name = "Canvas") {
        eng::RectTransform* rt = eng::RectTransform::CreateObject(name);
        rt->GetGameObject()->AddComponent<eng::Canvas>();
        return rt->GetTransform();
    }

    // Returns an empty string both when there is no event system and when nothing is selected.
    std::string Selected() const {
        eng::EventSystem* es = eng::EventSystem::Current();
        eng::GameObject* go = es ? es->GetCurrentSelectedGameObject() : nullptr;
        return go ? go->GetName() : "";
    }

    // Down in one frame, up in the next.
    void PressKey(eng::KeyCode key) {
        eng::Input::InjectKey(key, true);
        world.StepFrames(1);
        eng::Input::InjectKey(key, false);
        world.StepFrames(1);
    }
    // Began and Ended need a frame each, so that the press is seen before the release.
    void Tap(eng::Vector2 at) {
        eng::Input::InjectTouch(0, eng::TouchPhase::Began, at);
        world.StepFrames(1);
        eng::Input::InjectTouch(0, eng::TouchPhase::Ended, at);
        world.StepFrames(1);
    }

    eng::test::TestWorld world;
};

} // namespace game::test
