#pragma once
// A headless world (0.05 s frames: a 0.7 s fade takes 14) over a scratch
// assets folder that holds the game's real fader template and whatever small
// scenes a test writes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/core/Transform.h"
#include "engine/data/SceneManager.h"
#include "engine/prefs/PlatformSharedPrefs.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/consent/UserConsentManager.h"
#include "game/framework/Fader.h"
#include "game/framework/SceneLoader.h"
#include "game/framework/SplashScreen.h"
#include "game/integrations/ConsentState.h"
#include "support/TestWorld.h"

namespace startuptest {

class StartupFixture : public ::testing::Test {
protected:
    StartupFixture() {
        _root = std::filesystem::temp_directory_path() /
                ("twohands-startup-" + std::to_string(std::random_device{}()));
        // The consent manager cannot be created without its settings, steps and texts.
        for (const char* path :
             {"resources/Fader.json", "resources/UserConsentSettings.json",
              "resources/UserConsentLocalization.json", "resources/ConsentSteps/InitStep.json",
              "resources/ConsentSteps/GdprStep.json", "resources/ConsentSteps/CmpStep.json",
              "resources/ConsentSteps/AttStep.json", "resources/ConsentSteps/PrewarmedAttStep.json",
              "resources/ConsentSteps/SettingsCmpStep.json", "prefabs/consent/GDPRWindow.json",
              "resources/PrivacySettingsWindow.json", "fonts/DejaVuSans.ttf",
              "fonts/NotoSansThai-Regular.ttf", "fonts/TwoHandsLegacyHindi.ttf",
              "textures/consent/CompanyLogo.png", "textures/consent/SecondLogo.png"})
            CopyAsset(path);
        world.Assets().SetRoot(_root.string());
        // The consent flow runs whole: a fresh manager, an English device, nothing stored, no network.
        eng::PlayerPrefs::Store().ResetToMemory();
        eng::PlatformSharedPrefs::Store().ResetToMemory();
        unsetenv("LC_ALL");
        unsetenv("LC_MESSAGES");
        setenv("LANG", "en_US.UTF-8", 1);
        game::UserConsentManager::ResetForNewRun();
        game::ConsentState::ResetForTests();
        game::SplashScreen::ResetShown();
    }
    ~StartupFixture() override {
        game::ConsentState::ResetForTests();
        game::UserConsentManager::ResetForNewRun();
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }

    void Write(const std::string& path, const std::string& text) const {
        auto full = _root / path;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << text;
    }
    // The game's own file at `path` under the assets folder.
    void CopyAsset(const std::string& path) const {
        std::ifstream in(std::string(TWOHANDS_SOURCE_DIR) + "/assets/" + path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        Write(path, text.str());
    }
    // A scene of one object with that name.
    void WriteScene(const std::string& name) const {
        Write("scenes/" + name + ".json", R"({"objects": [{"name": ")" + name + R"(Thing"}]})");
    }

    eng::SceneManager& Scenes() { return eng::SceneManager::Of(world); }
    const std::string& Active() { return Scenes().ActiveSceneName(); }
    game::SceneLoader* Loader() { return game::SceneLoader::instance(); }
    game::Fader* TheFader() { return game::Fader::instance(); }
    bool OverlayOn() { return TheFader()->overlayCanvas->IsEnabled(); }
    // Steps until the scene is active (at most `limit` frames); the frames it took, or -1.
    int StepUntilActive(const std::string& scene, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            world.StepFrames(1);
            if (Active() == scene) return i;
        }
        return -1;
    }

    eng::test::TestWorld world{0.05f};

private:
    std::filesystem::path _root;
};

} // namespace startuptest
