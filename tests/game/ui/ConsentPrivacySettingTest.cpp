// The settings' privacy entry: it opens the privacy settings window, labels
// its button within the designed size, hides the consent platform's button,
// and copes with a button without a text or a missing button.

#include <gtest/gtest.h>

#include <string>

#include "../consent/ConsentRig.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/ConsentPrivacySetting.h"

namespace {

using consenttest::ConsentRig;

// The entry as the level scene holds it; the label (when there is one) sits on an inactive child.
std::string Scene(const std::string& label) {
    // The ids tie the scene together: ConcentBtn refers to the button on "Privacy", PrivacyBtn to
    // the one on "Form". The object array is left open so that a label can be appended, and
    // built.objects follows this order: 0 Settings, 1 Privacy, 2 Form, 3 Label.
    return R"({"objects": [
      {"id": 1, "name": "Settings", "components": [{"id": 2, "type": "ConsentPrivacySetting",
        "fields": {"ConcentBtn": {"ref": 11}, "PrivacyBtn": {"ref": 21}}}]},
      {"id": 10, "name": "Privacy", "parent": 1, "components": [{"id": 11, "type": "Button"}]},
      {"id": 20, "name": "Form", "parent": 1, "components": [{"id": 21, "type": "Button"}]})" +
           label + "]}";
}
std::string Label(int fontSize, int minSize) {
    // Starts with a comma because it continues the array opened in Scene; an empty string in its
    // place leaves valid JSON too.
    return R"(, {"id": 30, "name": "Label", "parent": 10, "active": false, "components": [{"id": 31,
        "type": "Text", "fields": {"text": "designed", "fontSize": )" +
           std::to_string(fontSize) + R"(, "resizeTextMinSize": )" + std::to_string(minSize) + "}}]}";
}

TEST(ConsentPrivacySetting, LabelsItsButtonWithinTheDesignedSizeAndOpensThePrivacyWindow) {
    struct Case {
        // The expected minimum is the smaller of the designed one and half the font size: 30 is
        // lowered to 40 / 2 = 20, 12 is kept, and 41 / 2 rounds down to 20.
        int fontSize, minSize, expectedMin;
    } cases[] = {{40, 30, 20}, {40, 12, 12}, {41, 40, 20}};
    for (const Case& c : cases) {
        // Gives each case its own number in a failure message, such as 4030 for sizes 40 and 30.
        SCOPED_TRACE(c.fontSize * 100 + c.minSize);
        ConsentRig rig;
        auto built = rig.world.BuildScene(Scene(Label(c.fontSize, c.minSize)));
        ASSERT_TRUE(built.Ok());
        rig.world.StepFrames(1);
        auto* label = built.objects[3]->GetComponent<eng::Text>();
        EXPECT_EQ(label->GetText(), rig.Manager().GetPrivacySettingsButtonText());
        // Rules out a false pass in which the manager's text equals the placeholder and the label
        // was never written.
        EXPECT_NE(label->GetText(), "designed");
        EXPECT_TRUE(label->resizeTextForBestFit);
        EXPECT_EQ(label->resizeTextMaxSize, c.fontSize);
        EXPECT_EQ(label->resizeTextMinSize, c.expectedMin);
        EXPECT_FALSE(built.objects[2]->ActiveSelf()); // the platform's form button

        built.objects[1]->GetComponent<eng::Button>()->onClick.Invoke();
        EXPECT_TRUE(rig.Manager().IsPrivacySettingsShown());
        EXPECT_TRUE(rig.Logged("Privacy settings window is shown."));
        // Closed while the manager that tracks it is there.
        rig.Manager().ClosePrivacySettings();
        rig.world.StepFrames(2);
    }
}

TEST(ConsentPrivacySetting, WorksWithoutALabelAndIsReportedWithoutItsButton) {
    {
        ConsentRig rig;
        auto built = rig.world.BuildScene(Scene(""));
        ASSERT_TRUE(built.Ok());
        rig.world.StepFrames(1);
        built.objects[1]->GetComponent<eng::Button>()->onClick.Invoke();
        EXPECT_TRUE(rig.Manager().IsPrivacySettingsShown());
        // A button without a text is an accepted setup, so nothing may be logged as an error.
        EXPECT_EQ(rig.world.log.Count(eng::LogLevel::Error), 0);
        rig.Manager().ClosePrivacySettings();
        rig.world.StepFrames(2);
    }
    // The block above has ended, so the first rig is gone before this one is built.
    ConsentRig rig;
    auto built = rig.world.BuildScene(R"({"objects": [{"id": 1, "name": "Settings", "components": [
        {"id": 2, "type": "ConsentPrivacySetting"}]}]})");
    ASSERT_TRUE(built.Ok());
    auto* entry = built.roots[0]->GetComponent<game::ConsentPrivacySetting>();
    // Neither button is set here, yet there is one finding: the platform's button may be missing,
    // the entry's own may not.
    ASSERT_EQ(entry->CheckData().size(), 1u);
    EXPECT_EQ(entry->CheckData()[0].field, "ConcentBtn");
    // CheckData answers before any frame has run; the same problem reaches the log once the entry
    // starts.
    rig.world.StepFrames(1);
    EXPECT_TRUE(rig.world.log.Has(eng::LogLevel::Error,
                                  "Settings/ConsentPrivacySetting.ConcentBtn: set it to the button that "
                                  "opens the privacy settings window"));
}

} // namespace
