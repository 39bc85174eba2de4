/*
 * Sets up small canvases in code, turns them into a draw list and checks the resulting quads:
 * their order, colour, corners, stencil state, clip rectangle and texture. The tests change
 * components first and then call the shared helper, which builds a fresh list from the current
 * hierarchy, so a list taken earlier doesn't show later changes. Quads stand in the list from back
 * to front, which is why many checks go by index. Masks are also checked through ray casts, and
 * sprites and fonts through a temporary assets folder that must be set as the root before anything
 * is loaded from it.
 */
#include "UiFixture.h"

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/data/AssetDatabase.h"
#include "engine/render/ImageFile.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Mask.h"
#include "engine/ui/Outline.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

namespace eng::test {
namespace {

// An image drawn only outside the mask above it.
class InvertedMaskImage : public Image {
public:
    // Works on a copy of the material the base class returns, so the reference value set up for
    // the mask above stays as it is and only the comparison turns from equal to not equal.
    UiMaterial GetMaterialForRendering() const override {
        UiMaterial m = Image::GetMaterialForRendering();
        m.SetInt("_StencilComp", UiMaterial::CompareNotEqual);
        return m;
    }
};

class Draw : public UiFixture {
protected:
    // Returns the list by value and takes the screen size at the moment of the call. Two calls are
    // independent, so a test can compare the state before and after a change.
    UiDrawList Build() {
        UiDrawList list;
        ui->BuildDrawList(list, Screen::Width(), Screen::Height());
        return list;
    }
    // Adds up the cross products of neighbouring corners (the shoelace formula). For (0,0),
    // (10,0), (10,10), (0,10) the terms are 0, 100, 100 and 0, and half of 200 is 100. The
    // absolute value makes the result the same for either winding, and a quad with two equal
    // corners counts as the triangle it is.
    static float Area(const UiQuad& q) {
        float a = 0;
        for (int i = 0; i < 4; ++i) {
            // The remainder joins the last corner back to the first; without it the closing edge
            // would read past the array.
            Vector2 p = q.corners[i], n = q.corners[(i + 1) % 4];
            a += p.x * n.y - n.x * p.y;
        }
        return std::fabs(a) * 0.5f;
    }
};

TEST_F(Draw, CanvasesDrawInSortingOrderTintedByTheirGroups) {
    Canvas* top = MakeCanvas("Top", 5);
    MakeGraphic("Red", top->GetTransform(), {0, 0, 10, 10})->color = Color::Red();
    MakeGraphic("Blue", CanvasT(), {0, 0, 10, 10})->color = Color::Blue();
    // A nested canvas that overrides sorting draws above both; one that does not stays in its parent.
    Canvas* badge = MakeCanvas("Badge", 10, CanvasT());
    badge->overrideSorting = true;
    MakeGraphic("Green", badge->GetTransform(), {0, 0, 10, 10})->color = Color::Green();
    // Were this 100 used, Yellow would come after the badge with its 10. It is expected before
    // Green, because without overrideSorting the number has no effect and Yellow follows Red
    // inside Top.
    Canvas* inner = MakeCanvas("Inner", 100, top->GetTransform());
    MakeGraphic("Yellow", inner->GetTransform(), {0, 0, 10, 10})->color = Color::Yellow();
    // The group dims its own canvas and the one nested in it: Red and Yellow both come out with
    // alpha 1 * 0.5 = 0.5, while Blue and Green keep theirs.
    top->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* hidden = MakeGraphic("Hidden", CanvasT(), {0, 0, 10, 10});
    // A graphic with alpha 0 gives no quad at all, so five graphics make a list of four.
    hidden->color.a = 0;

    UiDrawList list = Build();
    ASSERT_EQ(list.quads.size(), 4u);
    EXPECT_EQ(list.quads[0].color, Color::Blue());
    EXPECT_EQ(list.quads[1].color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(list.quads[2].color, Color(Color::Yellow().r, Color::Yellow().g, Color::Yellow().b, 0.5f));
    EXPECT_EQ(list.quads[3].color, Color::Green());
    // Corner 2 is the one diagonally across from corner 0, here the upper right of the 10x10 box.
    EXPECT_EQ(list.quads[0].corners[2], Vector2(10, 10));
}

// The layout keeps what its walk of the hierarchy found between frames: every kind of change must show.
TEST_F(Draw, TheDrawOrderFollowsEveryChangeOfTheHierarchy) {
    Image* a = MakeGraphic("A", CanvasT(), {0, 0, 10, 10});
    Image* b = MakeGraphic("B", CanvasT(), {0, 0, 10, 10});
    Canvas* badge = MakeCanvas("Badge", 10, CanvasT());
    Image* c = MakeGraphic("C", badge->GetTransform(), {0, 0, 10, 10});
    a->color = Color::Red();
    b->color = Color::Green();
    c->color = Color::Blue();
    // Spells the draw order as letters read from the quads' colours. Each call builds a new list,
    // so the answer reflects the hierarchy at that moment.
    auto order = [&] {
        std::string names;
        // The reference held by the loop keeps the whole temporary list alive, because quads is a
        // data member of it. Through a function that returned a reference, the list would be gone
        // before the first pass.
        for (const UiQuad& q : Build().quads)
            names += q.color.r > 0.5f ? "A" : q.color.g > 0.5f ? "B" : q.color.b > 0.5f ? "C" : "?";
        return names;
    };
    // The steps build on each other: every one starts from the hierarchy the one before left
    // behind, so moving or removing a row changes what the later rows must expect. The image added
    // to the badge is red too and reads as a second A; it is on the badge itself and so comes
    // before the badge's children, giving BACA. Once b's object is destroyed no later step may
    // touch b.
    const struct {
        const char* change;
        std::function<void()> apply;
        const char* drawn;
    } cases[] = {
        {"as built", [] {}, "ABC"},
        {"an object made inactive", [&] { a->GetGameObject()->SetActive(false); }, "BC"},
        {"and active again", [&] { a->GetGameObject()->SetActive(true); }, "ABC"},
        {"a graphic disabled", [&] { b->SetEnabled(false); }, "AC"},
        {"and enabled again", [&] { b->SetEnabled(true); }, "ABC"},
        {"a sibling moved first", [&] { b->GetTransform()->SetSiblingIndex(0); }, "BAC"},
        {"a nested canvas sorting on its own", [&] { badge->overrideSorting = true; }, "BAC"},
        {"drawn first by its order", [&] { badge->sortingOrder = -1; }, "CBA"},
        {"and back inside its parent", [&] { badge->overrideSorting = false; }, "BAC"},
        {"an object moved under another", [&] { a->GetTransform()->SetParent(badge->GetTransform(), false); },
         "BCA"},
        {"a graphic added", [&] { badge->GetGameObject()->AddComponent<Image>()->color = Color::Red(); },
         "BACA"},
        {"a graphic's object destroyed", [&] { world.DestroyImmediate(b->GetGameObject()); }, "ACA"},
        {"a group hiding a branch", [&] { badge->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0; },
         ""},
        {"a canvas sorting on its own under a group hiding everything",
         [&] {
             // The badge's own group is made visible again first, so that only the group on the
             // outer canvas can explain the empty list. It shows that a group above still reaches
             // a canvas that sorts on its own.
             badge->GetGameObject()->GetComponent<CanvasGroup>()->alpha = 1;
             badge->overrideSorting = true;
             canvas->GetGameObject()->AddComponent<CanvasGroup>()->alpha = 0;
         },
         ""},
    };
    for (const auto& step : cases) {
        step.apply();
        // Checked once straight after the change and once after a frame, so a change that shows
        // late and one that is lost again during the frame both fail.
        EXPECT_EQ(order(), step.drawn) << step.change;
        world.StepFrames(1);
        EXPECT_EQ(order(), step.drawn) << step.change << ", a frame later";
    }
}

// An outline gives four copies, one for each combination of signs of its distance, and then the
// graphic itself, which makes five quads. The graphic must come last or its copies would cover it.
TEST_F(Draw, OutlineAndShadowDrawCopiesBehind) {
    Image* img = MakeGraphic("Box", CanvasT(), {100, 100, 20, 20});
    auto* outline = img->GetGameObject()->AddComponent<Outline>();
    outline->effectDistance = {2, -2};
    outline->effectColor = Color(0, 0, 1, 0.5f);
    // The copies take the graphic's alpha into account: 0.5 of the effect times 0.5 of the image
    // is the 0.25 expected below.
    img->color.a = 0.5f;
    UiDrawList list = Build();
    ASSERT_EQ(list.quads.size(), 5u);
    std::vector<Vector2> offsets;
    for (int i = 0; i < 4; ++i) {
        // Corner 0 of the box lies at (100, 100), so what is left after the subtraction is the
        // copy's offset.
        offsets.push_back(list.quads[size_t(i)].corners[0] - Vector2(100, 100));
        EXPECT_EQ(list.quads[size_t(i)].color, Color(0, 0, 1, 0.25f));
    }
    EXPECT_EQ(offsets, (std::vector<Vector2>{{2, -2}, {2, 2}, {-2, -2}, {-2, 2}}));
    EXPECT_EQ(list.quads[4].corners[0], Vector2(100, 100));
    // A disabled effect adds nothing. The shadow alone adds a single copy, hence two quads.
    outline->SetEnabled(false);
    img->GetGameObject()->AddComponent<Shadow>();
    EXPECT_EQ(Build().quads.size(), 2u);
}

// The image covers 100x100 units, so the quads' areas must add up to 10000 times the fill amount:
// 2500 for 0.25, and 0 for an amount of 0. The check holds for any number of quads, but
// overlapping ones would be counted twice and fail it.
TEST_F(Draw, FilledImagesCoverTheirFillAmount) {
    Image* img = MakeGraphic("Timer", CanvasT(), {0, 0, 100, 100});
    img->type = Image::Type::Filled;
    struct Case {
        Image::FillMethod method;
        int origin;
        float amount;
    } cases[] = {
        {Image::FillMethod::Horizontal, 0, 0.25f}, {Image::FillMethod::Vertical, 1, 0.6f},
        {Image::FillMethod::Radial360, 0, 0.25f},  {Image::FillMethod::Radial360, 2, 0.5f},
        {Image::FillMethod::Radial360, 1, 1.0f},   {Image::FillMethod::Radial90, 0, 0.5f},
        {Image::FillMethod::Radial180, 3, 0.5f},   {Image::FillMethod::Radial360, 0, 0.0f},
    };
    for (const Case& c : cases) {
        img->fillMethod = c.method;
        img->fillOrigin = c.origin;
        img->fillAmount = c.amount;
        float area = 0;
        for (const UiQuad& q : Build().quads) {
            area += Area(q);
            // Texture coordinates follow the corners across the image.
            for (int k = 0; k < 4; ++k) {
                // Quads come in two forms. With hasCornerUvs each corner has its own coordinate;
                // otherwise only corners 0 and 2 are known, as uvMin and uvMax, and the other two
                // get a negative value that skips the check.
                Vector2 uv = q.hasCornerUvs ? q.cornerUvs[k]
                                            : (k == 0   ? q.uvMin
                                               : k == 2 ? q.uvMax
                                                        : Vector2(-1));
                if (uv.x >= 0) {
                    // The image starts at x = 0 and is 100 wide, so a corner at x = 25 must have
                    // the texture coordinate 0.25. A cut that stretched the picture instead of
                    // cropping it would fail here.
                    EXPECT_NEAR(uv.x, q.corners[k].x / 100, 1e-4f);
                }
            }
        }
        EXPECT_NEAR(area, 10000 * c.amount, 1.0f) << int(c.method) << " origin " << c.origin;
    }
    // Radial 360 from the bottom, clockwise: the first quarter is the lower left.
    img->fillMethod = Image::FillMethod::Radial360;
    // The last case of the table left the amount at 0, so origin and amount are both set again.
    img->fillOrigin = 0;
    img->fillAmount = 0.25f;
    for (const UiQuad& q : Build().quads)
        for (const Vector2& p : q.corners)
            EXPECT_TRUE(p.x <= 50.001f && p.y <= 50.001f);
}

TEST_F(Draw, MasksUseTheStencilAndClipRayCasts) {
    // The window covers 100 to 300 on both axes. Its children are placed relative to it, so Inside
    // reaches from 50 to 350 and sticks out on every side.
    Image* window = MakeGraphic("Window", CanvasT(), {100, 100, 200, 200});
    window->GetGameObject()->AddComponent<Mask>()->showMaskGraphic = false;
    Image* inside = MakeGraphic("Inside", window->GetTransform(), {-50, -50, 300, 300});
    auto* outside = MakeRect("Outside", window->GetTransform(), {0, 0, 200, 200})
                        ->GetGameObject()
                        ->AddComponent<InvertedMaskImage>();
    MakeGraphic("After", CanvasT(), {0, 0, 10, 10});
    (void)inside;
    (void)outside;

    // Three graphics with colour plus two quads that only touch the stencil make five. The writes
    // must enclose the children: without the second one the shape would still be in the stencil
    // when After is drawn.
    UiDrawList list = Build();
    ASSERT_EQ(list.quads.size(), 5u);
    auto expect = [&](size_t i, StencilOp op, int ref, bool colour) {
        EXPECT_EQ(list.quads[i].stencil, op) << i;
        EXPECT_EQ(list.quads[i].stencilRef, ref) << i;
        EXPECT_EQ(list.quads[i].colorWrite, colour) << i;
    };
    expect(0, StencilOp::Write, 1, false);       // the mask's shape, not shown
    expect(1, StencilOp::TestEqual, 1, true);    // inside the mask only
    expect(2, StencilOp::TestNotEqual, 1, true); // outside the mask only
    expect(3, StencilOp::Write, 0, false);       // the shape taken out again
    expect(4, StencilOp::None, 0, true);

    // A ray outside the mask misses what the mask hides.
    EXPECT_EQ(ui->RaycastAll({60, 60}).size(), 0u);
    // Both children contain this point, and the later sibling comes first. Its inverted comparison
    // changes only the drawing, not which rays it gets.
    EXPECT_EQ(ui->RaycastAll({150, 150}).front().gameObject->GetName(), "Outside");

    // A rectangular mask clips by rectangle instead.
    window->GetGameObject()->GetComponent<Mask>()->SetEnabled(false);
    // The two stencil quads go away and the window's own quad comes in: 5 - 2 + 1 = 4. Quad 1 is
    // therefore still Inside.
    window->GetGameObject()->AddComponent<RectMask2D>();
    list = Build();
    ASSERT_EQ(list.quads.size(), 4u); // the window itself shows now
    EXPECT_TRUE(list.quads[1].clip);
    EXPECT_EQ(list.quads[1].clipRect, (Rect{100, 100, 200, 200}));
    EXPECT_EQ(list.quads[1].stencil, StencilOp::None);
    EXPECT_EQ(ui->RaycastAll({60, 60}).size(), 0u);
}

TEST_F(Draw, SpritesAndFontsLoadFromTheAssetsFolder) {
    // The process id in the name keeps test processes running at the same time out of each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("ui-assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "icons");
    std::filesystem::create_directories(dir / "fonts");
    CpuImage picture; // 1x2: blue below, red on top
    picture.width = 1;
    picture.height = 2;
    picture.rgba = {0, 0, 255, 255, 255, 0, 0, 255};
    ASSERT_TRUE(ImageFile::WritePng((dir / "icons/coin.png").string(), picture));
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                               dir / "fonts/Title.ttf");
    AssetDatabase::Of(world).SetRoot(dir.string());

    Sprite* sprite = Sprite::Load("icons/coin.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Size(), Vector2(1, 2));
    // This must come before the first call of Texture(), which brings in the pixels. The next
    // check reads them and finds the blue row first, as it was written.
    EXPECT_EQ(sprite->DrawnTexture()->rgba.capacity(), 0u) << "the pixels wait in the file until needed";
    EXPECT_EQ(std::vector<uint8_t>(sprite->Texture()->rgba.begin(), sprite->Texture()->rgba.begin() + 4),
              (std::vector<uint8_t>{0, 0, 255, 255}));
    // One sprite per file, the one scene data gets for {"asset": "icons/coin.png"}.
    EXPECT_EQ(AssetDatabase::Of(world).Load<Sprite>("icons/coin.png"), sprite);

    Image* img = MakeGraphic("Coin", CanvasT(), {0, 0, 50, 50});
    img->sprite = sprite;
    // Shrinks the 50x50 box to the sprite's 1x2, which is why corner 2 is expected at (1, 2).
    img->SetNativeSize();
    UiDrawList list = Build();
    ASSERT_EQ(list.quads.size(), 1u);
    EXPECT_EQ(list.quads[0].texture, sprite->Texture());
    EXPECT_EQ(list.quads[0].corners[2], Vector2(1, 2));
    // A missing file and a path leading out of the assets folder both give null.
    EXPECT_EQ(Sprite::Load("icons/missing.png"), nullptr);
    EXPECT_EQ(Sprite::Load("../outside.png"), nullptr);

    // A font of the assets folder by name or path; it still falls back to Noto for Thai.
    Font* title = Font::Load("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(Font::Load("fonts/Title.ttf"), title);
    EXPECT_NE(title, Font::Default());
    // Face 0 is the font's own; a higher index means that the glyph came from a fallback.
    EXPECT_GT(title->FindGlyph(0x0E2A).face, 0);
    std::filesystem::remove_all(dir);
}

TEST_F(Draw, TextsDrawOneQuadPerVisibleCharacterFromTheGlyphAtlas) {
    Text* t = MakeGraphic<Text>("Label", CanvasT(), {10, 10, 300, 100});
    t->text = "Hi there";
    t->fontSize = 30;
    t->alignment = TextAnchor::MiddleCenter;
    UiDrawList list = Build();
    // Eight characters, of which the space has no quad.
    ASSERT_EQ(list.quads.size(), 7u);
    float left = 1e9f, right = -1e9f;
    for (const UiQuad& q : list.quads) {
        ASSERT_NE(q.texture, nullptr);
        EXPECT_EQ(q.texture->width, GlyphAtlas::PageSize);
        left = std::min(left, q.corners[0].x);
        right = std::max(right, q.corners[2].x);
    }
    // Centred: about as much room on each side.
    EXPECT_NEAR((left - 10) - (310 - right), 0.0f, 4.0f);
    EXPECT_EQ(ui->Glyphs().PageCount(), 1);
}

} // namespace
} // namespace eng::test
