/*
 * Opens the consent window from its prefab and follows it from the hidden first frames to the one
 * answer it reports. Open() instantiates the prefab and calls Initialize before any frame runs;
 * the window's answers then collect in closes, true for accept and false for a close or a destroy.
 * Keyboard tests must first step RevealFrames frames, as navigation starts with the reveal. Tests
 * that open several windows destroy root between rounds.
 */
#include "ConsentWindowRig.h"

#include "engine/data/Instantiate.h"
#include "engine/data/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Outline.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/consent/GDPRWindowController.h"
#include "game/consent/GDPRWindowNavigation.h"
#include "game/consent/HeaderBlockController.h"
#include "game/consent/HindiBlockController.h"

namespace game::test {
namespace {

using eng::KeyCode;

// How the consent manager opens the window.
struct Options {
    // False is the start-up case, where the window must be answered; true adds the close button
    // and lets Escape cancel.
    bool canClose = false;
    bool isHindi = false;
    bool isThai = false;
    std::string companyName = "Two Hands Games";
    eng::Sprite* logo = nullptr;
    eng::Sprite* topImage = nullptr;
    // The line break checks that links are joined into one line: dropping it leaves "Terms of
    // Use", with the space that followed it.
    std::string terms = "Terms of\n Use";
};

class GDPRWindow : public ConsentWindowRig {
protected:
    // The window reports its close to this fixture: it goes while the fixture still stands.
    void TearDown() override {
        // root turns null once its object is destroyed, so a test may already have destroyed the
        // window itself.
        if (root) eng::DestroyImmediate(root.Get());
    }
    // Returns null when the prefab can't be loaded, so callers assert on the result before using
    // window.
    GDPRWindowController* Open(const Options& o = {}) {
        eng::Prefab* prefab = world.Assets().Load<eng::Prefab>("prefabs/consent/GDPRWindow.json");
        if (!prefab) return nullptr;
        root = eng::Instantiate(prefab);
        window = root->GetComponent<GDPRWindowController>();
        Initialize(o);
        return window;
    }
    // Can be called again on an open window. The callback captures this fixture, which must
    // outlive the window.
    void Initialize(const Options& o) {
        window->Initialize([this](bool accepted) { closes.push_back(accepted); }, "Your privacy",
                           "Description", o.terms, "Privacy Policy", "https://terms", "https://privacy",
                           "Accept", o.isHindi, false, o.isThai, false, o.companyName, o.logo, o.topImage,
                           "en-us", o.canClose);
    }
    float Alpha() const { return window->canvasGroup->GetAlpha(); }
    // An empty reference counts as inactive, and so does an object whose parent is switched off.
    bool Active(const eng::Ref<eng::GameObject>& go) const { return go && go->ActiveInHierarchy(); }

    eng::Ref<eng::GameObject> root;
    // Belongs to root and isn't cleared with it, so it may be used only while root still stands.
    GDPRWindowController* window = nullptr;
    std::vector<bool> closes;
};

TEST_F(GDPRWindow, AtStartUpOnlyAcceptLeadsOut) {
    ASSERT_NE(Open(), nullptr);
    EXPECT_FALSE(window->IsCloseButtonShown());
    EXPECT_TRUE(window->_eventSystem->IsActiveAndEnabled())
        << "the scene has none: the window brings its own";
    EXPECT_EQ(window->_termsText->GetText(), "Terms of Use") << "a link is one line";
    // The state is checked before each step, so the window is hidden for exactly RevealFrames
    // frames and fully visible after the last of them.
    for (int frame = 1; frame <= GDPRWindowController::RevealFrames; ++frame) {
        EXPECT_EQ(Alpha(), 0.0f) << "hidden in frame " << frame;
        EXPECT_FALSE(GDPRWindowNavigation::IsAnyActive());
        world.StepFrames(1);
    }
    EXPECT_EQ(Alpha(), 1.0f);
    EXPECT_TRUE(GDPRWindowNavigation::IsAnyActive());
    EXPECT_EQ(Selected(), "AcceptButton");

    PressKey(KeyCode::Escape);
    EXPECT_TRUE(closes.empty()) << "no cancel at start-up";
    // Accept is selected and last in the order, so Tab wraps round to terms. Two more go over
    // privacy back to accept, where Return gives the answer.
    PressKey(KeyCode::Tab);
    EXPECT_EQ(Selected(), "TermsButton") << "the order is terms, privacy, accept";
    PressKey(KeyCode::Tab);
    PressKey(KeyCode::Tab);
    PressKey(KeyCode::Return);
    EXPECT_EQ(closes, std::vector<bool>{true});
    EXPECT_FALSE(GDPRWindowNavigation::IsAnyActive()) << "closing hands the keyboard back";

    eng::DestroyImmediate(root.Get());
    EXPECT_EQ(closes, std::vector<bool>{true}) << "destroying after the answer reports nothing more";
}

TEST_F(GDPRWindow, FromTheSettingsWithARevokedConsentItCanBeClosed) {
    ASSERT_NE(Open({.canClose = true}), nullptr);
    EXPECT_TRUE(window->IsCloseButtonShown());
    world.StepFrames(GDPRWindowController::RevealFrames);
    PressKey(KeyCode::Tab);
    EXPECT_EQ(Selected(), "CloseButton") << "the close button comes first in the order";

    // PressKey would step two frames and hide the moment between the key and the report, so the
    // key is injected by hand.
    eng::Input::InjectKey(KeyCode::Escape, true);
    world.StepFrames(1);
    EXPECT_TRUE(closes.empty()) << "a close takes effect one frame later";
    eng::Input::InjectKey(KeyCode::Escape, false);
    world.StepFrames(1);
    EXPECT_EQ(closes, std::vector<bool>{false});
}

TEST_F(GDPRWindow, DestroyedBeforeAnAnswerItReportsOnce) {
    ASSERT_NE(Open(), nullptr);
    world.StepFrames(2);
    // The destroy takes effect during the next step. An unanswered window then reports false, so
    // the caller is not left waiting.
    eng::Destroy(root.Get());
    world.StepFrames(1);
    EXPECT_EQ(closes, std::vector<bool>{false});
    EXPECT_FALSE(GDPRWindowNavigation::IsAnyActive());
}

TEST_F(GDPRWindow, ASecondInitializeOpensALinkOnce) {
    ASSERT_NE(Open(), nullptr);
    // Repeating Initialize must replace the window's own button listeners, not add to them;
    // otherwise the single press below would open the link twice.
    Initialize({});
    world.StepFrames(GDPRWindowController::RevealFrames + 1);
    window->_termsButton->Press();
    EXPECT_EQ(eng::Application::OpenedUrls(), std::vector<std::string>{"https://terms"});
    int extra = 0;
    window->AddOnClickListener([&] { ++extra; });
    Initialize({});
    // Press calls the listeners directly, so the answer is there without stepping a frame.
    window->_acceptButton->Press();
    EXPECT_EQ(extra, 1) << "the consent manager's own listener stays";
    EXPECT_EQ(closes, std::vector<bool>{true});
}

TEST_F(GDPRWindow, HindiShowsThePreparedBlockForTheName) {
    struct Case {
        const char* name;
        // The block depends on the length of the name: 11 characters still fit the short one, 12
        // need the long one.
        bool longBlock;
    } cases[] = {{"Two Hands X", false}, {"Two Hands XY", true}};
    for (const Case& c : cases) {
        ASSERT_NE(Open({.isHindi = true, .companyName = c.name}), nullptr);
        HindiBlockController& block = *window->hindiBlockController;
        EXPECT_TRUE(block.GetGameObject()->ActiveSelf()) << c.name;
        EXPECT_EQ(Active(block.longCompanyNameBlock), c.longBlock) << c.name;
        EXPECT_EQ(Active(block.shortCompanyNameBlock), !c.longBlock) << c.name;
        const eng::Ref<eng::Text>& nameLabel =
            c.longBlock ? block.longCompanyNameTextView : block.shortCompanyNameTextView;
        EXPECT_EQ(nameLabel->GetText(), c.name);
        EXPECT_FALSE(window->_gdprText->GetGameObject()->ActiveSelf())
            << "the block replaces the description";
        EXPECT_EQ(window->_headerText->font.Get(), window->hindiFontChankaya.Get());
        EXPECT_EQ(window->_termsText->GetText(), "Terms of Use")
            << "Latin text passes the conversion unchanged";
        EXPECT_EQ(window->_termsOutline->effectDistance, eng::Vector2(0.3f, -0.3f));
        // Destroying the unanswered window adds a false to closes, which this test doesn't read.
        eng::DestroyImmediate(root.Get());
    }
}

TEST_F(GDPRWindow, TheLogoDecidesTheHeader) {
    eng::Sprite* logo = eng::Sprite::Load("textures/consent/CompanyLogo.png");
    eng::Sprite* top = eng::Sprite::Load("textures/consent/SecondLogo.png");
    // A logo that failed to load would be null and turn the first two cases into the one without a
    // logo, so the test stops here.
    ASSERT_TRUE(logo && top);
    struct Case {
        const char* what;
        eng::Sprite* logo;
        eng::Sprite* top;
        bool header, big, small;
    } cases[] = {
        {"a logo alone shows big", logo, nullptr, true, true, false},
        {"a logo under a top image shows small", logo, top, true, false, true},
        {"no logo hides the header", nullptr, top, false, false, false},
    };
    for (const Case& c : cases) {
        ASSERT_NE(Open({.logo = c.logo, .topImage = c.top}), nullptr);
        HeaderBlockController& header = *window->headerBlockController;
        EXPECT_EQ(Active(header._headerContainer), c.header) << c.what;
        EXPECT_EQ(Active(header._bigCompanyLogo), c.big) << c.what;
        EXPECT_EQ(Active(header._smallCompanyLogo), c.small) << c.what;
        // The header's top image goes with the small logo: in the last case a top image is given,
        // yet without a logo it stays hidden.
        EXPECT_EQ(Active(header._smallLogoTopImage), c.small) << c.what;
        if (c.big) {
            EXPECT_EQ(header._bigLogoImage->sprite.Get(), logo);
        }
        if (c.small) {
            EXPECT_EQ(header._topImage->sprite.Get(), top);
        }
        eng::DestroyImmediate(root.Get());
    }
}

TEST_F(GDPRWindow, ThaiGetsItsFontAndSizes) {
    ASSERT_NE(Open({.isThai = true}), nullptr);
    EXPECT_EQ(window->_gdprText->font.Get(), window->thaiFont.Get());
    // The header and the description get a new upper limit for automatic sizing, while the terms
    // link gets a plain font size.
    EXPECT_EQ(window->_headerText->resizeTextMaxSize, 80);
    EXPECT_EQ(window->_gdprText->resizeTextMaxSize, 60);
    EXPECT_EQ(window->_termsText->fontSize, 80);
}

} // namespace
} // namespace game::test
