/*
 * Builds a small window from a JSON scene string and checks that its layout, assets, event wiring
 * and key navigation work together. The fixture first writes a temporary assets folder and makes
 * it the world's asset root, because the scene names its sprite and font by paths relative to that
 * root. The test then builds the scene, steps a frame, reads the rectangles, taps the button and
 * finally moves the selection with injected keys.
 */
#include "UiFixture.h"

#include <filesystem>

#include "engine/render/ImageFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScriptedTap.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace eng::test {
namespace {

// A window as a designer writes it: scaled canvas, a row laid out by a group,
// a button wired to a toggle, explicit navigation, a sprite and a font from the assets.
const char* kWindow = R"({"objects": [
  {"id": 1, "name": "Canvas", "components": [
    {"type": "RectTransform"}, {"type": "Canvas", "fields": {"sortingOrder": 3}},
    {"type": "CanvasScaler", "fields": {"uiScaleMode": 1, "referenceResolution": [1080, 1920]}}]},
  {"id": 2, "name": "Row", "parent": 1, "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0],
                                         "sizeDelta": [0, 200]}},
    {"type": "HorizontalLayoutGroup", "fields": {"padding": {"left": 20, "right": 20}, "spacing": 40}}]},
  {"id": 3, "name": "Ok", "parent": 2, "components": [
    {"type": "RectTransform"},
    {"id": 31, "type": "Image", "fields": {"sprite": {"asset": "ui/button.png"}, "color": [0.2, 0.6, 1.0, 1.0]}},
    {"id": 32, "type": "Button", "fields": {
      "navigation": {"mode": 4, "selectOnRight": {"ref": 42}},
      "onClick": [{"target": 42, "method": "SetIsOn", "arg": true}]}}]},
  {"id": 4, "name": "Sound", "parent": 2, "components": [
    {"type": "RectTransform"}, {"type": "Image"},
    {"id": 42, "type": "Toggle", "fields": {"navigation": {"mode": 4, "selectOnLeft": {"ref": 32}}}}]},
  {"id": 5, "name": "Label", "parent": 3, "components": [
    {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
    {"type": "Text", "fields": {"text": "OK", "font": {"asset": "fonts/Title.ttf"}, "fontSize": 60,
                                "alignment": 4, "raycastTarget": false}},
    {"type": "Outline", "fields": {"effectDistance": [2, -2]}}]},
  {"id": 6, "name": "EventSystem", "components": [
    {"type": "EventSystem", "fields": {"firstSelectedGameObject": {"ref": 3}}},
    {"type": "StandaloneInputModule"}]}
]})";

// Stands apart from UiFixture because the canvas and the event system must come from the scene
// string itself. Input and Screen are static state, so both are set before the scene is built.
class SceneData : public ::testing::Test {
protected:
    SceneData() {
        Input::Reset();
        // Exactly half the scene's 1080x1920 reference on both axes, so the scale is 0.5 whichever
        // axis the scaler follows.
        Screen::SetSize(540, 960);
        // The process id keeps test processes that run at the same time out of each other's
        // folder.
        dir = std::filesystem::temp_directory_path() / ("ui-scene-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "ui");
        std::filesystem::create_directories(dir / "fonts");
        CpuImage pic;
        pic.width = pic.height = 4;
        // Four bytes for each of the 16 pixels, all 255: an opaque white picture.
        pic.rgba.assign(4 * 4 * 4, 255);
        ImageFile::WritePng((dir / "ui/button.png").string(), pic);
        // copy_file throws when its source is missing, so the test needs this font installed on
        // the machine.
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                                   dir / "fonts/Title.ttf");
        world.Assets().SetRoot(dir.string());
    }
    ~SceneData() override {
        Input::Reset();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
    TestWorld world;
};

TEST_F(SceneData, AWindowFromSceneDataLaysOutAndAnswersTapsAndKeys) {
    auto r = world.BuildScene(kWindow);
    // The message is evaluated only on failure, so front() is not called on an empty error list
    // after a good build.
    ASSERT_TRUE(r.Ok()) << r.errors.front().Text();
    world.StepFrames(1);

    auto* ok = world.Find("Ok")->GetComponent<Button>();
    auto* sound = world.Find("Sound")->GetComponent<Toggle>();
    EXPECT_EQ(ok->GetComponent<Image>()->sprite->Size(), Vector2(4, 4));
    EXPECT_EQ(world.Find("Label")->GetComponent<Text>()->font->GetName(), "fonts/Title.ttf");
    // Half scale (540 of 1080): the row is 100 px high along the bottom, its two cells side by side.
    Rect okRect = ok->GetRectTransform()->GetScreenRect();
    Rect soundRect = sound->GetRectTransform()->GetScreenRect();
    // Scene values are halved on screen: height 200 gives 100, left padding 20 gives 10 and
    // spacing 40 gives 20.
    EXPECT_NEAR(okRect.height, 100, 0.01f);
    EXPECT_NEAR(okRect.x, 10, 0.01f);
    EXPECT_NEAR(soundRect.x - okRect.xMax(), 20, 0.01f);

    // The button's onClick entry targets component 42, the toggle on Sound, so the toggle being on
    // shows that the id, the method name and the argument were all bound.
    EXPECT_EQ(ScriptedTap::TapPath(world, "Canvas/Row/Ok"), ScriptedTap::Result::Tapped);
    EXPECT_TRUE(sound->IsOn());

    // Keys: nothing selected, so the first selection; then the explicit link to the right.
    EventSystem* events = EventSystem::Current();
    events->SetSelectedGameObject(nullptr);
    Input::InjectKey(KeyCode::RightArrow, true);
    world.StepFrames(1);
    EXPECT_EQ(events->GetCurrentSelectedGameObject(), ok->GetGameObject());
    // The release gets a frame of its own, so the next injection is a fresh press and not a key
    // still held down.
    Input::InjectKey(KeyCode::RightArrow, false);
    world.StepFrames(1);
    Input::InjectKey(KeyCode::RightArrow, true);
    world.StepFrames(1);
    EXPECT_EQ(events->GetCurrentSelectedGameObject(), sound->GetGameObject());
}

} // namespace
} // namespace eng::test
