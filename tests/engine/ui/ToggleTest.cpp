/*
 * Checks that toggles in a group keep one on, and that listeners hear real changes only. The
 * fixture puts each toggle it makes into one shared group and records its notifications in a
 * single list, such as "A:off", in the order they arrive. The tests change values by taps and by
 * setters, then compare that list and clear it between steps.
 */
#include "UiFixture.h"

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace eng::test {
namespace {

class Toggles : public UiFixture {
protected:
    Toggles() {
        // Taps are injected as touches, and the event system is what carries them to the toggles.
        MakeEventSystem();
        group = world.CreateGameObject("Tabs")->AddComponent<ToggleGroup>();
    }

    // The starting value is set before the listener is attached, so it is not recorded. The group
    // is joined last, when the toggle is complete.
    Toggle* MakeToggle(const std::string& name, float x, bool on) {
        Image* back = MakeGraphic(name, CanvasT(), {x, 100, 80, 80});
        Image* check = MakeGraphic(name + "Check", back->GetTransform(), {0, 0, 80, 80});
        // The check mark covers the whole back image, so it must let taps through to the image
        // that carries the toggle.
        check->raycastTarget = false;
        Toggle* t = back->GetGameObject()->AddComponent<Toggle>();
        t->isOn = on;
        t->graphic = check;
        t->onValueChanged.AddListener(
            [this, name](bool v) { changes.push_back(name + (v ? ":on" : ":off")); });
        t->SetGroup(group);
        return t;
    }

    ToggleGroup* group = nullptr;
    std::vector<std::string> changes;
};

TEST_F(Toggles, GroupKeepsOneOnAndReportsOnlyRealChanges) {
    Toggle* a = MakeToggle("A", 0, true);
    Toggle* b = MakeToggle("B", 100, true); // a second one on: the group keeps only the first
    Toggle* c = MakeToggle("C", 200, false);
    world.StepFrames(1);
    EXPECT_TRUE(a->IsOn());
    EXPECT_FALSE(b->IsOn());
    EXPECT_EQ(changes, std::vector<std::string>{"B:off"});
    changes.clear();

    // B spans 100 to 180 on both axes, so this is its centre. The old toggle reports before the
    // new one.
    Tap({140, 140}); // B
    EXPECT_EQ(changes, (std::vector<std::string>{"A:off", "B:on"}));
    changes.clear();

    // The only toggle on cannot be switched off, and nothing is reported for it.
    Tap({140, 140});
    b->SetIsOn(true);
    EXPECT_TRUE(b->IsOn());
    EXPECT_TRUE(changes.empty());

    // Quietly: the others follow, but nobody hears.
    c->SetIsOnWithoutNotify(true);
    EXPECT_FALSE(b->IsOn());
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{c});

    // The check mark shows the value.
    world.StepFrames(1);
    // Compared exactly, so one frame must be enough to finish the fade.
    EXPECT_EQ(c->graphic->GetCrossFadeAlpha(), 1.0f);
    EXPECT_EQ(b->graphic->GetCrossFadeAlpha(), 0.0f);

    group->allowSwitchOff = true;
    Tap({240, 140}); // C
    EXPECT_EQ(changes, std::vector<std::string>{"C:off"});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(Toggles, ToggleWithoutGroupFlipsAndInteractableGuardsIt) {
    Toggle* sound = MakeToggle("Sound", 0, false);
    // MakeToggle always joins the group, which would refuse the second tap's switch off.
    sound->SetGroup(nullptr);
    Tap({40, 140});
    Tap({40, 140});
    sound->interactable = false;
    Tap({40, 140});
    EXPECT_EQ(changes, (std::vector<std::string>{"Sound:on", "Sound:off"}));
}

} // namespace
} // namespace eng::test
