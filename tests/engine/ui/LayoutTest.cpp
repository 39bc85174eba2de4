/*
 * Places rectangles through anchors, canvas scaling, the safe area and layout groups, and compares
 * where they end up on the screen. Screen rectangles have their origin at the bottom left with y
 * growing upwards, so a column filled from the top has falling y values. Changed properties take
 * effect with the next layout pass, so the tests step a frame, update the canvases or force a
 * rebuild before reading a rectangle. The plain checks assume the fixture's 540x960 screen.
 */
#include "UiFixture.h"

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace eng::test {
namespace {

// Compares with a small tolerance because the positions come from float arithmetic. The text
// passed in names the case in a failure message, as many cases share these four lines.
void ExpectRect(const Rect& actual, const Rect& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

class Layout : public UiFixture {};

TEST_F(Layout, AnchorsPivotsAndSizesPlaceRectanglesOnTheScreen) {
    // A 400x600 panel centred on the 540x960 screen holds each case.
    RectTransform* panel = RectTransform::CreateObject("Panel", CanvasT());
    // Centred, the panel runs from (70, 180) to (470, 780). The expected rectangles follow from
    // these corners: the bottom-left case starts at 70 + 10 = 80 and 180 + 20 = 200, and the
    // top-right one at 470 - 5 - 100 = 365 and 780 - 5 - 50 = 725.
    panel->sizeDelta = {400, 600};
    struct Case {
        const char* name;
        Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
        Rect screen;
    } cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {220, 455, 100, 50}},
        {"bottom-left corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {80, 200, 100, 50}},
        {"top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {-5, -5}, {100, 50}, {365, 725, 100, 50}},
        {"stretched with insets", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {80, 200, 380, 560}},
        {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {70, 700, 400, 80}},
        {"pivot moves the box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 50}, {270, 430, 100, 50}},
    };
    for (const Case& c : cases) {
        RectTransform* rt = RectTransform::CreateObject(c.name, panel->GetTransform());
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        // The size is added to the distance between the anchors. With equal anchors it is the size
        // itself; stretched over the 400 wide panel, -20 gives 380.
        rt->sizeDelta = c.sizeDelta;
        Canvas::ForceUpdateCanvases();
        ExpectRect(rt->GetScreenRect(), c.screen, c.name);
    }
}

// At 1080x1080 the width ratio is 1 and the height ratio 1080 / 1920 = 0.5625. Match 0 takes the
// first and match 1 the second; 0.5 takes their geometric mean, the root of 0.5625 = 0.75, not the
// average. Expand uses the smaller ratio and Shrink the larger.
TEST_F(Layout, CanvasScalerFitsTheReferenceResolution) {
    auto* scaler = canvas->GetGameObject()->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    RectTransform* full = RectTransform::CreateObject("Full", CanvasT());
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    struct Case {
        int w, h;
        CanvasScaler::ScreenMatchMode mode;
        float match, scale;
    } cases[] = {
        {540, 960, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 0.5f},
        {1080, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0, 1.0f},
        {1080, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 1, 0.5625f},
        {1080, 1080, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight, 0.5f, 0.75f},
        {1080, 1080, CanvasScaler::ScreenMatchMode::Expand, 0, 0.5625f},
        {1080, 1080, CanvasScaler::ScreenMatchMode::Shrink, 0, 1.0f},
    };
    for (const auto& c : cases) {
        Screen::SetSize(c.w, c.h);
        scaler->screenMatchMode = c.mode;
        scaler->matchWidthOrHeight = c.match;
        Canvas::ForceUpdateCanvases();
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
        // Whatever the scale, a stretched child covers the screen.
        ExpectRect(full->GetScreenRect(), {0, 0, float(c.w), float(c.h)}, "full-screen child");
        // The size is in canvas units, not pixels: 540 pixels at scale 0.5 are 1080 units.
        EXPECT_NEAR(full->GetSize().x, float(c.w) / c.scale, 0.01f);
    }
}

TEST_F(Layout, SafeAreaFittingKeepsContentOutOfTheNotch) {
    Screen::SetSafeArea({0, 60, 540, 840}); // 60 px at the bottom, 60 px notch at the top
    RectTransform* safe = RectTransform::CreateObject("SafeArea", CanvasT());
    // With no size of its own the rectangle is exactly the area between its anchors, which the
    // fitting sets as fractions of the screen: 60 / 960 = 0.0625 and 900 / 960 = 0.9375.
    safe->sizeDelta = {0, 0};
    safe->FitToSafeArea();
    Canvas::ForceUpdateCanvases();
    ExpectRect(safe->GetScreenRect(), {0, 60, 540, 840}, "safe area");
    EXPECT_NEAR(safe->anchorMin.y, 0.0625f, 1e-5f);
    EXPECT_NEAR(safe->anchorMax.y, 0.9375f, 1e-5f);
}

TEST_F(Layout, TransformMovesAndAnchoredPositionStayInStep) {
    RectTransform* rt = MakeRect("Box", CanvasT(), {100, 100, 50, 50});
    // The box is laid out once before it is moved, so the new position is a change to a placed
    // rectangle.
    Canvas::ForceUpdateCanvases();
    // A position tween moves the Transform; the rectangle reads it back.
    rt->GetTransform()->SetPosition({300, 400, 0});
    EXPECT_EQ(rt->GetAnchoredPosition(), Vector2(300, 400));
    // Setting the anchored position moves the Transform at once.
    rt->SetAnchoredPosition({10, 20});
    EXPECT_EQ(rt->GetTransform()->GetPosition(), Vector3(10, 20, 0));
    // A screen resize keeps the anchored position, not the pixels, for a centred anchor.
    rt->anchorMin = rt->anchorMax = {0.5f, 0.5f};
    rt->SetAnchoredPosition({0, 0});
    // The anchor moves to the middle of the new screen, (500, 250). The box starts there instead
    // of being centred on it because its pivot is its lower left corner.
    Screen::SetSize(1000, 500);
    world.StepFrames(1);
    EXPECT_EQ(rt->GetAnchoredPosition(), Vector2(0, 0));
    ExpectRect(rt->GetScreenRect(), {500, 250, 50, 50}, "after resize");
}

TEST_F(Layout, HorizontalGroupSizesAndPlacesItsChildren) {
    RectTransform* row = MakeRect("Row", CanvasT(), {0, 0, 300, 100});
    auto* group = row->GetGameObject()->AddComponent<HorizontalLayoutGroup>();
    // The order is left, right, top, bottom. The children get the height 100 - 5 - 5 = 90.
    group->padding = RectOffset(10, 10, 5, 5);
    group->spacing = 20;
    RectTransform* a = MakeRect("A", row->GetTransform(), {0, 0, 1, 1});
    RectTransform* b = MakeRect("B", row->GetTransform(), {0, 0, 1, 1});
    RectTransform* hidden = MakeRect("Hidden", row->GetTransform(), {0, 0, 1, 1});
    // An inactive child takes neither width nor spacing; if it counted, A would be narrower than
    // 200.
    hidden->GetGameObject()->SetActive(false);
    auto* fixed = b->GetGameObject()->AddComponent<LayoutElement>();
    fixed->preferredWidth = 60;
    fixed->flexibleWidth = 0;
    // Child sizes controlled, width expanded: A takes the room B leaves (300 - 20 padding - 20 spacing - 60).
    group->childForceExpandWidth = false;
    a->GetGameObject()->AddComponent<LayoutElement>()->flexibleWidth = 1;
    world.StepFrames(1);
    // A starts after the padding, and B follows at 10 + 200 + 20 = 230.
    ExpectRect(a->GetScreenRect(), {10, 5, 200, 90}, "flexible child");
    ExpectRect(b->GetScreenRect(), {230, 5, 60, 90}, "fixed child");

    // Not controlling sizes: children keep theirs and are aligned in the spare room.
    group->childControlWidth = group->childControlHeight = false;
    group->childAlignment = TextAnchor::MiddleRight;
    a->sizeDelta = {50, 40};
    b->sizeDelta = {30, 20};
    // Turned off so that A's flexible width has no part in dividing the spare room.
    a->GetGameObject()->GetComponent<LayoutElement>()->SetEnabled(false);
    world.StepFrames(1);
    // Preferred total 10 + 50 + 20 + 30 + 10 = 120 of 300: 180 spare, all to the left.
    ExpectRect(a->GetScreenRect(), {190, 30, 50, 40}, "right-aligned first");
    ExpectRect(b->GetScreenRect(), {260, 40, 30, 20}, "right-aligned second");
}

// The texts start out as 1x1 boxes, so the sizes checked are the group's work. The height of a
// wrapped text depends on its width, so the preferred heights are read after the layout has made
// both texts 200 wide.
TEST_F(Layout, VerticalGroupStacksTextsByTheirPreferredHeight) {
    RectTransform* column = MakeRect("Column", CanvasT(), {0, 0, 200, 600});
    auto* group = column->GetGameObject()->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    group->spacing = 10;
    group->padding = RectOffset(0, 0, 20, 0);
    Text* shortText = MakeGraphic<Text>("Short", column->GetTransform(), {0, 0, 1, 1});
    shortText->text = "One line";
    shortText->fontSize = 20;
    Text* longText = MakeGraphic<Text>("Long", column->GetTransform(), {0, 0, 1, 1});
    longText->text = "A much longer text that has to wrap over several lines in two hundred units";
    longText->fontSize = 20;
    world.StepFrames(1);
    Rect first = shortText->GetRectTransform()->GetScreenRect();
    Rect second = longText->GetRectTransform()->GetScreenRect();
    EXPECT_NEAR(first.width, 200, 0.01f);
    // 600 less the top padding of 20. The second text then hangs 10 below the first one's lower
    // edge.
    EXPECT_NEAR(first.yMax(), 580, 0.01f);
    EXPECT_NEAR(first.height, shortText->GetPreferredHeight(), 0.01f);
    EXPECT_GT(longText->GetLines().size(), 2u);
    EXPECT_NEAR(second.height, longText->GetPreferredHeight(), 0.01f);
    EXPECT_NEAR(second.yMax(), first.y - 10, 0.01f);
}

TEST_F(Layout, GridFillsRowsAndForcedRebuildAppliesAtOnce) {
    RectTransform* grid = MakeRect("Grid", CanvasT(), {0, 0, 330, 400});
    auto* g = grid->GetGameObject()->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    g->childAlignment = TextAnchor::UpperCenter;
    // The grid has its frame while still empty, so the cells added next can't owe their places to
    // it.
    world.StepFrames(1);
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(MakeRect("Cell" + std::to_string(i), grid->GetTransform(), {0, 0, 1, 1}));
    // Cells added within a frame: the rebuild alone puts them in place.
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Three cells take 320 of 330: centred, 5 spare on each side.
    ExpectRect(cells[0]->GetScreenRect(), {5, 350, 100, 50}, "first cell");
    ExpectRect(cells[2]->GetScreenRect(), {225, 350, 100, 50}, "end of the first row");
    ExpectRect(cells[3]->GetScreenRect(), {5, 295, 100, 50}, "second row");

    g->startCorner = GridLayoutGroup::Corner::LowerRight;
    g->constraint = GridLayoutGroup::Constraint::Flexible; // 330 wide: 3 columns fit
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // The two rows stay at the top of the grid because of the alignment; only the filling order
    // changes. The first cell takes the right end of the lower row, and the fifth is the second
    // from the right in the upper row, at x = 225 - 110 = 115.
    ExpectRect(cells[0]->GetScreenRect(), {225, 295, 100, 50}, "first cell from the lower right");
    ExpectRect(cells[4]->GetScreenRect(), {115, 350, 100, 50}, "last cell");
}

} // namespace
} // namespace eng::test
