#pragma once
// A headless world with the interface module, a 540x960 screen and a root
// canvas, plus helpers that build interface objects and feed pointer input.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Transform.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/StandaloneInputModule.h"
#include "engine/ui/UiModule.h"
#include "support/TestWorld.h"

namespace eng::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        Input::Reset();
        Screen::SetSize(540, 960);
        ui = UiModule::Install(world);
        canvas = MakeCanvas("Canvas", 0);
    }
    ~UiFixture() override {
        Input::Reset();
        Screen::SetSize(540, 960);
    }

    Canvas* MakeCanvas(const std::string& name, int sortingOrder, Transform* parent = nullptr) {
        RectTransform* rt = RectTransform::CreateObject(name, parent);
        Canvas* c = rt->GetGameObject()->AddComponent<Canvas>();
        c->sortingOrder = sortingOrder;
        return c;
    }

    // A rectangle at a fixed pixel box (x, y from the bottom left) under a full-screen parent.
    RectTransform* MakeRect(const std::string& name, Transform* parent, Rect box) {
        RectTransform* rt = RectTransform::CreateObject(name, parent);
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->sizeDelta = {box.width, box.height};
        rt->anchoredPosition = {box.x, box.y};
        return rt;
    }

    template <class T = Image>
    T* MakeGraphic(const std::string& name, Transform* parent, Rect box) {
        return MakeRect(name, parent, box)->GetGameObject()->template AddComponent<T>();
    }

    EventSystem* MakeEventSystem() {
        GameObject* go = world.CreateGameObject("EventSystem");
        go->AddComponent<StandaloneInputModule>();
        return go->AddComponent<EventSystem>();
    }

    Transform* CanvasT() const { return canvas->GetTransform(); }

    // One finger: down, moved and up, each applied in its own frame.
    void TouchDown(Vector2 p, int finger = 0) {
        Input::InjectTouch(finger, TouchPhase::Began, p);
        world.StepFrames(1);
    }
    void TouchMove(Vector2 p, int finger = 0) {
        Input::InjectTouch(finger, TouchPhase::Moved, p);
        world.StepFrames(1);
    }
    void TouchUp(Vector2 p, int finger = 0) {
        Input::InjectTouch(finger, TouchPhase::Ended, p);
        world.StepFrames(1);
    }
    void Tap(Vector2 p) {
        TouchDown(p);
        TouchUp(p);
    }
    void PressKey(KeyCode k) {
        Input::InjectKey(k, true);
        world.StepFrames(1);
        Input::InjectKey(k, false);
        world.StepFrames(1);
    }

    TestWorld world;
    UiModule* ui = nullptr;
    Canvas* canvas = nullptr;
};

} // namespace eng::test
