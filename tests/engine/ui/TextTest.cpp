/*
 * Checks how Text breaks lines, truncates, picks a best-fit size, reads size tags and finds
 * glyphs, and how Font shares faces between files. Expected sizes are measured from the font
 * itself through Width and LineHeight, so no pixel widths of words are written into the tests.
 * Fields are changed and results read back without stepping a frame, so the getters have to
 * reflect the current fields at once. The last test works on font files in a temporary assets
 * folder instead of on labels.
 */
#include "UiFixture.h"

#include <unistd.h>

#include <filesystem>

#include "engine/data/AssetDatabase.h"
#include "engine/ui/Text.h"

namespace eng::test {
namespace {

class Texts : public UiFixture {
protected:
    // Makes a label whose rectangle is the text box, in pixels from the bottom left of the canvas.
    // The default size of 20 has to agree with the LineHeight(20) call and the glyph sizes
    // expected below.
    Text* MakeText(const std::string& s, Vector2 size, int fontSize = 20) {
        Text* t = MakeGraphic<Text>("Label", CanvasT(), {0, 0, size.x, size.y});
        t->text = s;
        t->fontSize = fontSize;
        return t;
    }
    // Width of a string on one line at size 20.
    float Width(const std::string& s) {
        Text* probe = MakeText(s, {1000, 100});
        float w = probe->GetPreferredWidth();
        // The probe is only there to be measured, so it is removed at once and does not stay
        // beside the labels under test.
        world.DestroyImmediate(probe->GetGameObject());
        return w;
    }
};

TEST_F(Texts, WrapsAtSpacesAndLineFeedsAndBreaksOverlongWords) {
    // The extra pixel on measured widths keeps rounding from forcing a break: "one two" still fits
    // in its own width plus 1, while " three" does not. A word with no spaces is cut where the
    // width ends, and an empty text still yields one empty line, not an empty list.
    struct Case {
        const char* text;
        float width; // rectangle width
        HorizontalWrapMode wrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", Width("one two") + 1, HorizontalWrapMode::Wrap, {"one two", "three"}},
        {"one two three", Width("three") + 1, HorizontalWrapMode::Wrap, {"one", "two", "three"}},
        {"line\nbreak", 1000, HorizontalWrapMode::Wrap, {"line", "break"}},
        {"one two three", Width("one"), HorizontalWrapMode::Overflow, {"one two three"}},
        {"abcdefgh", Width("abcd") + 1, HorizontalWrapMode::Wrap, {"abcd", "efgh"}},
        {"", 100, HorizontalWrapMode::Wrap, {""}},
    };
    for (const Case& c : cases) {
        // The height of 1000 leaves room for all lines, so vertical truncation cannot affect the
        // result.
        Text* t = MakeText(c.text, {c.width, 1000});
        t->horizontalOverflow = c.wrap;
        EXPECT_EQ(t->GetLines(), c.lines) << c.text << " in " << c.width;
    }
}

TEST_F(Texts, VerticalOverflowTruncatesOrShowsEveryLine) {
    // The height starts at 0 because the line height can be asked for only once the label has a
    // font; the real height is set two lines down.
    Text* t = MakeText("first\nsecond\nthird", {300, 0});
    float oneLine = t->GetFont().LineHeight(20);
    // Room for two lines and one pixel more, so the third line does not fit and is dropped.
    t->GetRectTransform()->sizeDelta = {300, oneLine * 2 + 1};
    EXPECT_EQ(t->GetLines(), (std::vector<std::string>{"first", "second"}));
    // The preferred height counts all three lines, including the one that truncation hides.
    EXPECT_NEAR(t->GetPreferredHeight(), oneLine * 3, 0.01f);
    t->verticalOverflow = VerticalWrapMode::Overflow;
    EXPECT_EQ(t->GetLines().size(), 3u);
}

TEST_F(Texts, BestFitTakesTheLargestSizeThatFits) {
    Text* t = MakeText("Tap to continue playing", {200, 60});
    t->resizeTextForBestFit = true;
    t->resizeTextMinSize = 10;
    t->resizeTextMaxSize = 60;
    int size = t->GetFontSizeUsed();
    // Strict bounds show that the size came from fitting the text and not from the minimum or
    // maximum.
    ASSERT_GT(size, 10);
    ASSERT_LT(size, 60);
    // At that size it fits; one larger does not (too tall, or a word would break).
    Text* at = MakeText(t->text, {200, 60}, size);
    EXPECT_LE(at->GetPreferredHeight(), 60.0f);
    Text* above = MakeText(t->text, {200, 60}, size + 1);
    // Either reason rules the larger size out: the wrapped text is higher than the box, or a word
    // had to be split to fit the width.
    EXPECT_TRUE(above->GetPreferredHeight() > 60.0f || above->GetGeneration().brokeWord);

    // A short word is held by the height; the maximum caps it; the minimum is kept when nothing fits.
    t->text = "OK";
    size = t->GetFontSizeUsed();
    EXPECT_LE(t->GetFont().LineHeight(float(size)), 60.0f);
    EXPECT_GT(t->GetFont().LineHeight(float(size + 1)), 60.0f);
    t->GetRectTransform()->sizeDelta = {1000, 1000};
    EXPECT_EQ(t->GetFontSizeUsed(), 60);
    t->text = "a text far too long for the little box it has been given";
    t->GetRectTransform()->sizeDelta = {40, 10};
    EXPECT_EQ(t->GetFontSizeUsed(), 10);
}

TEST_F(Texts, SizeTagsChangeTheSizeOfWhatFollows) {
    Text* plain = MakeText("Floor 12", {1000, 200});
    Text* tagged = MakeText("Floor <size=35>12", {1000, 200});
    EXPECT_EQ(tagged->GetLines(), std::vector<std::string>{"Floor 12"});
    const auto& glyphs = tagged->GetGeneration().glyphs;
    // Five letters and two digits; the space produces no glyph.
    ASSERT_EQ(glyphs.size(), 7u);
    EXPECT_EQ(glyphs.front().size, 20.0f);
    EXPECT_EQ(glyphs.back().size, 35.0f);
    EXPECT_GT(tagged->GetPreferredWidth(), plain->GetPreferredWidth());
    // Closed tags end; anything else is text.
    Text* closed = MakeText("<size=40>big</size> small <b>x</b> </size>", {1000, 200});
    // The last closing tag has no open size tag to end, so it stays in the text, as the b tags do.
    EXPECT_EQ(closed->GetLines(), std::vector<std::string>{"big small <b>x</b> </size>"});
    // Glyphs 0 to 2 are "big" and the space has none, so index 3 is the "s" of "small", back at
    // the label's own size.
    EXPECT_EQ(closed->GetGeneration().glyphs[3].size, 20.0f);
}

TEST_F(Texts, ThaiAndDevanagariComeFromTheNotoFaces) {
    Font* font = Font::Default();
    ASSERT_NE(font, nullptr);
    // Face 0 is the font's main face; a higher index means that the glyph was found in a fallback
    // face.
    EXPECT_EQ(font->FindGlyph('A').face, 0);
    EXPECT_GT(font->FindGlyph(0x0E2A).face, 0); // Thai so suea
    EXPECT_GT(font->FindGlyph(0x0928).face, 0); // Devanagari na
    // An unknown name gives null and logs an error, and the next check compares the wording of
    // that error.
    EXPECT_EQ(Font::Load("NoSuchFont"), nullptr);
    EXPECT_TRUE(world.log.Has(
        LogLevel::Error,
        "Font: no font 'NoSuchFont' (a name such as DejaVuSans or a .ttf path under the assets)"));
    EXPECT_NE(Font::Load("NotoSansThai-Regular"), nullptr);
}

// Texts without a font use the system face: an assets copy of it shares that face (one mapping, one
// set of glyphs), while a file that only has a system font's name keeps its own.
TEST_F(Texts, AnAssetsCopyOfTheSystemFontSharesItsFace) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("font-copies-" + std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left, since copy_file throws if the
    // destination already exists.
    fs::remove_all(dir);
    fs::create_directories(dir / "fonts");
    const fs::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    fs::copy_file(system, dir / "fonts/DejaVuSans.ttf");
    // Holds the regular face under the bold font's name, so its name and its content point to
    // different system fonts.
    fs::copy_file(system, dir / "fonts/DejaVuSans-Bold.ttf");
    // Has to come before the loads, which give paths relative to this root.
    AssetDatabase::Of(world).SetRoot(dir.string());

    Font* copy = Font::Load("fonts/DejaVuSans.ttf");
    Font* renamed = Font::Load("fonts/DejaVuSans-Bold.ttf");
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(renamed, nullptr);
    EXPECT_EQ(copy->FaceKey(0), Font::Default()->FaceKey(0));
    EXPECT_NE(renamed->FaceKey(0), Font::Default()->FaceKey(0));
    // The name alone must not link the file to the system's bold face, whose content differs.
    EXPECT_NE(renamed->FaceKey(0), Font::SystemFont("DejaVuSans-Bold")->FaceKey(0));
    EXPECT_EQ(copy->FindGlyph('A').face, 0);
    // Both files supply "A" from their own first face and not from a fallback.
    EXPECT_EQ(renamed->FindGlyph('A').face, 0);
    fs::remove_all(dir);
}

} // namespace
} // namespace eng::test
