// The consent windows drawn in a real window (SDL's offscreen driver, or the X
// server of xvfb-run) over the game's real scenes, one language of each
// family: the GDPR window over "Bootstrap", the privacy settings window over
// "Game", both opened through the consent manager. Each screenshot must show something, every label must hold
// its prepared text and no character may fall back to the replacement glyph.

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "engine/data/SceneManager.h"
#include "engine/di/Container.h"
#include "engine/platform/Application.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/ImageFile.h"
#include "engine/render/RenderModule.h"
#include "engine/runner/WindowedRunner.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/PrivacySettingsWindowController.h"
#include "game/consent/UserConsentLocalization.h"
#include "game/consent/UserConsentManager.h"
#include "game/consent/text/UnicodeToKruti.h"
#include "game/consent/text/Utf16Text.h"
#include "support/OffscreenWindow.h"
#include "support/TestWorld.h"

// Leak checking is off in this test program under the address sanitiser (the GL driver's threads),
// as set beside the portal view test.

namespace game::test {
namespace {

// The locale is what the process environment is given; the name labels traces and screenshot
// files, and its first two letters are checked against the language the text asset chose.
struct Language {
    const char* locale;
    const char* name;
};
const Language kLanguages[] = {
    {"en_US.UTF-8", "en-US"}, {"ar_EG.UTF-8", "ar"}, {"hi_IN.UTF-8", "hi"}, {"th_TH.UTF-8", "th"}};
// Looked for inside the GDPR body text, which shows that the company name was filled in.
const char* const kCompany = "Two Hands Games";

// The form a Hindi label is expected to hold: UTF-8 becomes UTF-16, is re-encoded by the Kruti
// converter and goes back to UTF-8. Labels in the other languages are compared with the
// unconverted string.
std::string Hindi(const std::string& text) {
    return Utf16Text::ToUtf8(UnicodeToKruti::Convert(Utf16Text::FromUtf8(text)));
}

// One window serves a whole test, while each language gets a new world. Start must come first, as
// it sets the world and the texts; the consent window is then opened, Shoot runs the frames and
// fills the shot, and only after that do the pixel and label checks mean anything.
class ConsentWindowScreenshots : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        window = eng::test::OpenOffscreenWindow(&error);
        ASSERT_NE(window, nullptr) << error;
        // Copied into a string because the pointer from getenv may go stale once Start calls
        // setenv.
        if (const char* old = std::getenv("LC_ALL")) oldLocale = old;
    }
    void TearDown() override {
        world.reset(); // the renderer lets go of the GL context before the window closes
        window.reset();
        // The consent manager, input state and preferences are reached statically and outlive the
        // world, so they are cleared here to keep one test from leaking into the next.
        UserConsentManager::ResetForNewRun();
        if (oldLocale.empty())
            unsetenv("LC_ALL");
        else
            setenv("LC_ALL", oldLocale.c_str(), 1);
        eng::Input::Reset();
        eng::PlayerPrefs::Store().ResetToMemory();
    }

    // A fresh game world with `scene` loaded and the texts of the device language.
    void Start(const Language& language, const char* scene) {
        // Destroyed before the new one is made: assigning over it would build the second world
        // while the first was still alive.
        world.reset();
        UserConsentManager::ResetForNewRun();
        setenv("LC_ALL", language.locale, 1);
        // Stored preferences would otherwise carry over from the previous language's pass.
        eng::PlayerPrefs::Store().ResetToMemory();
        world = std::make_unique<eng::test::TestWorld>();
        world->AddModule<eng::RenderModule>(*world, true);
        eng::UiModule::Install(*world);
        world->Assets().SetRoot(std::string(TWOHANDS_SOURCE_DIR) + "/assets");
        auto& services = eng::Container::Of(*world);
        // The services are bound and initialised before the scene loads, so its components find
        // them ready.
        services.InstallProjectContext();
        services.InitializeServices();
        ASSERT_TRUE(eng::SceneManager::Of(*world).LoadScene(scene));
        texts = world->Assets().LoadResource<UserConsentLocalization>(UserConsentLocalization::ResourceName);
        ASSERT_NE(texts, nullptr);
        texts->OnEnable();
        // Only the two-letter prefix counts, so "en-US" is compared as "en" and a different region
        // or separator does not matter.
        ASSERT_EQ(texts->currentLanguage.substr(0, 2), std::string(language.name).substr(0, 2));
    }

    // Runs the window's reveal and a frame more, and reads the last frame back.
    void Shoot(const std::string& name) {
        eng::Application::targetFrameRate = 0;
        const std::string path = ::testing::TempDir() + "/consent_" + name + ".png";
        eng::RunLimits limits;
        // The GDPR window's reveal length is used for the privacy window's shots too.
        limits.maxFrames = GDPRWindowController::RevealFrames + 2;
        eng::WindowedRunResult run = eng::WindowedRunner::Run(*world, *window, limits, path);
        ASSERT_EQ(run.screenshotError, "");
        std::string error;
        ASSERT_TRUE(eng::ImageFile::Read(path, shot, &error)) << error;
    }

    // Reads every seventh pixel (a step of 28 bytes) and packs its red, green and blue into one
    // number, so 255, 128, 0 becomes 0xFF8000; alpha is ignored. It stops at 64 distinct colours,
    // since 16 are enough to pass. An empty image yields none and fails.
    void ExpectNotBlank(const std::string& name) const {
        std::set<uint32_t> colours;
        for (size_t i = 0; i + 3 < shot.rgba.size() && colours.size() < 64; i += 4 * 7)
            colours.insert(uint32_t(shot.rgba[i]) << 16 | uint32_t(shot.rgba[i + 1]) << 8 | shot.rgba[i + 2]);
        EXPECT_GE(colours.size(), 16u) << name << ": the screenshot is (nearly) one colour";
    }

    // Every character of every shown label has a glyph of its own in the label's font chain.
    void ExpectEveryGlyph(eng::GameObject* root, const std::string& name) const {
        for (eng::Text* label : root->GetComponentsInChildren<eng::Text>(false)) {
            const eng::Font& font = label->GetFont();
            // A character that no font in the chain covers resolves to this same glyph, so
            // equality below means a fallback.
            const eng::Font::GlyphRef replacement = font.FindGlyph(0xFFFD);
            for (char16_t c : Utf16Text::FromUtf8(label->GetText())) {
                // Spaces and control characters such as line breaks need no glyph.
                if (c <= u' ') continue;
                EXPECT_NE(font.FindGlyph(c), replacement)
                    << name << ": U+" << std::hex << unsigned(c) << " of '"
                    << label->GetGameObject()->GetName() << "' has no glyph";
            }
        }
    }

    // Declared before the world, so that even without TearDown members are destroyed in the order
    // the GL context needs, world first.
    std::unique_ptr<eng::Window> window;
    std::unique_ptr<eng::test::TestWorld> world;
    // Not owned: it comes from the current world's assets and is fetched again after each Start.
    UserConsentLocalization* texts = nullptr;
    eng::CpuImage shot;
    // Empty stands for a variable that was not set, and TearDown then unsets it.
    std::string oldLocale;
};

TEST_F(ConsentWindowScreenshots, TheGdprWindowOverTheStartUpScene) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        Start(language, "Bootstrap");
        // Held until the pass ends but not waited on; the window must already exist on the next
        // line, before any frame has run.
        eng::Task<void> shown = UserConsentManager::Instance()->ShowGdprWindow(false, "");
        auto* gdpr = world->FindObjectOfType<GDPRWindowController>();
        ASSERT_NE(gdpr, nullptr);
        eng::GameObject* root = gdpr->GetGameObject();
        const std::string header = texts->GetGDPRHeaderLocalized(false);
        const std::string accept = texts->GetAcceptText(false);
        Shoot(std::string("gdpr_") + language.name);
        ExpectNotBlank(language.name);
        const bool hindi = texts->GetIsHindi();
        EXPECT_EQ(gdpr->_headerText->GetText(), hindi ? Hindi(header) : header);
        EXPECT_EQ(gdpr->_acceptText->GetText(), hindi ? Hindi(accept) : accept);
        // The name is searched for in its plain spelling, so the Hindi text, which is expected in
        // converted form, is left out.
        if (!hindi) {
            EXPECT_NE(gdpr->_gdprText->GetText().find(kCompany), std::string::npos);
        }
        EXPECT_FALSE(gdpr->_termsText->GetText().empty());
        ExpectEveryGlyph(root, language.name);
    }
}

TEST_F(ConsentWindowScreenshots, ThePrivacySettingsWindowOverTheLevelScene) {
    for (const Language& language : kLanguages) {
        SCOPED_TRACE(language.name);
        Start(language, "Game");
        eng::Task<void> shown = UserConsentManager::Instance()->ShowPrivacySettings("");
        auto* privacy = world->FindObjectOfType<PrivacySettingsWindowController>();
        ASSERT_NE(privacy, nullptr);
        eng::GameObject* root = privacy->GetGameObject();
        // Filled by position: the strings and then the flags must follow the field order, and two
        // swapped neighbours of the same type would still compile.
        PrivacySettingsTexts expected{texts->GetPrivacySettingsText(),
                                      texts->GetTermsLinkText(),
                                      texts->GetPrivacyLinkText(),
                                      texts->GetConsentSettingsButtonText(),
                                      texts->GetDataCollectionToggleText(),
                                      texts->GetBackButtonText(),
                                      texts->GetIsHindi(),
                                      texts->GetIsThai(),
                                      texts->GetIsArabic(),
                                      texts->GetIsRightToLeft()};
        Shoot(std::string("privacy_") + language.name);
        ExpectNotBlank(language.name);
        const bool hindi = expected.IsHindi;
        EXPECT_EQ(privacy->_titleText->GetText(), hindi ? Hindi(expected.Title) : expected.Title);
        EXPECT_EQ(privacy->_dataCollectionText->GetText(),
                  hindi ? Hindi(expected.DataCollection) : expected.DataCollection);
        EXPECT_EQ(privacy->_backText->GetText(), hindi ? Hindi(expected.Back) : expected.Back);
        ExpectEveryGlyph(root, language.name);
        // Compares two truths, so it fails both ways: a right-to-left row that is not
        // right-aligned, and a left-to-right row that is.
        EXPECT_EQ(privacy->_dataCollectionText->alignment == eng::TextAnchor::MiddleRight,
                  expected.IsRightToLeft)
            << "the data-collection row is mirrored for right-to-left only";
    }
}

} // namespace
} // namespace game::test
