/*
 * Steps frames of chosen length and checks the text and colour that the display gives its label.
 * DisplayWorld puts label, counter and display on one object and sets the display's private fields
 * through reflection. Each step then passes from the frame length through the counter's rate to
 * the label.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/data/Reflection.h"
#include "engine/ui/Text.h"
#include "game/fps/FpsCounter.h"
#include "game/fps/FpsDisplay.h"
#include "support/TestWorld.h"

using namespace game;
using eng::Color;
using eng::test::TestWorld;

namespace {

const Color Green(0, 1, 0, 1), Yellow(1, 1, 0, 1), Red(1, 0, 0, 1), Grey(0.5f, 0.5f, 0.5f, 1);

// Designer fields are private: set them the way scene data does, through reflection.
template <class T>
T& Field(eng::Object* obj, const char* name) {
    // T has to be the field's exact type, the Ref wrapper included, because the cast from the raw
    // address checks nothing.
    const eng::FieldInfo* f = eng::TypeRegistry::Instance().Of(*obj)->FindField(name);
    return *static_cast<T*>(f->Address(obj));
}

// A label with a display whose counter averages one frame, so each frame shows its own rate.
struct DisplayWorld : TestWorld {
    explicit DisplayWorld(std::vector<FpsDisplay::FPSColor> thresholds) {
        eng::GameObject* go = eng::GameObject::Create("Fps");
        label = go->AddComponent<eng::Text>();
        // No threshold uses grey, so a label that is still grey has not been coloured by the
        // display.
        label->SetColor(Grey);
        go->AddComponent<FpsCounter>()->SetFrameRange(1);
        auto* display = go->AddComponent<FpsDisplay>();
        Field<eng::Ref<eng::Text>>(display, "_averageLabel") = label;
        Field<std::vector<FpsDisplay::FPSColor>>(display, "_fpsColors") = std::move(thresholds);
    }
    eng::Text* label = nullptr;
};

FpsDisplay::FPSColor Threshold(Color c, int minFps) {
    FpsDisplay::FPSColor t;
    t.Color = c;
    t.MinFPS = minFps;
    return t;
}

} // namespace

TEST(FpsDisplayTest, ShowsTwoDigitsColouredByTheFirstThresholdReached) {
    DisplayWorld w({Threshold(Green, 50), Threshold(Yellow, 30), Threshold(Red, 0)});
    struct Case {
        float dt;
        const char* text;
        Color color;
    };
    // These lengths are powers of two and exact in binary, so the rates come out whole. 128 is
    // held at 99, the largest two-digit number, and 4 is padded to 04. A rate of 32 misses 50 but
    // reaches 30, hence yellow.
    const Case cases[] = {
        {1.0f / 128, "99", Green}, {1.0f / 64, "64", Green}, {1.0f / 32, "32", Yellow},
        {1.0f / 16, "16", Red},    {1.0f / 4, "04", Red},
    };
    for (const Case& c : cases) {
        w.Step(c.dt);
        EXPECT_EQ(w.label->GetText(), c.text);
        EXPECT_EQ(w.label->GetColor(), c.color) << c.text;
    }
}

TEST(FpsDisplayTest, ColourStaysWhenNoThresholdIsReached) {
    DisplayWorld w({Threshold(Green, 50), Threshold(Red, 30)});
    w.Step(1.0f / 16);
    EXPECT_EQ(w.label->GetText(), "16");
    EXPECT_EQ(w.label->GetColor(), Grey);
    // 64 turns the label green, and the drop to 16, below both thresholds, leaves it green instead
    // of going back to grey.
    w.Step(1.0f / 64);
    w.Step(1.0f / 16);
    EXPECT_EQ(w.label->GetText(), "16");
    EXPECT_EQ(w.label->GetColor(), Green);
}

TEST(FpsDisplayTest, AddsTheCounterItNeeds) {
    TestWorld w;
    eng::GameObject* go = eng::GameObject::Create("Fps");
    // Only the display is added, so a counter found on the object must have come with it.
    go->AddComponent<FpsDisplay>();
    EXPECT_NE(go->GetComponent<FpsCounter>(), nullptr);
    w.StepFrames(2); // no label set: nothing to show, no crash
}
