/*
 * Exercises the process-wide application services: the device locale, opening links, focus,
 * quitting and the overridable settings. Most of this state is static and outlives a single test,
 * so the tests that touch links or focus create a world and call Reset before they look at
 * anything. The locale test needs no world, as it works on strings and environment variables
 * alone.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "support/TestWorld.h"

using namespace eng;

TEST(Application, LocaleNamesSplitIntoLanguageAndCountry) {
    struct Case {
        const char* posix;
        const char* language;
        const char* country;
    } cases[] = {
        {"de_DE.UTF-8", "de", "DE"},
        {"pt_br", "pt", "BR"},
        {"sr_RS@latin", "sr", "RS"},
        {"fr", "fr", ""},
        {"en-US", "en", "US"},
        {"C", "", ""},
        {"POSIX", "", ""},
        {"C.UTF-8", "", ""},
        {"", "", ""},
    };
    // Encoding and modifier are cut off, "_" and "-" both separate the parts, and the country
    // comes back in upper case: "pt_br" gives "pt" and "BR". The "C" and "POSIX" locales name no
    // language, so both parts stay empty.
    for (const Case& c : cases) {
        DeviceLocaleInfo l = Application::ParseLocale(c.posix);
        EXPECT_EQ(l.language, c.language) << c.posix;
        EXPECT_EQ(l.country, c.country) << c.posix;
    }
    setenv("LC_ALL", "", 1);
    setenv("LC_MESSAGES", "hi_IN.UTF-8", 1);
    setenv("LANG", "th_TH", 1);
    EXPECT_EQ(Application::DeviceLocale().language, "hi"); // LC_ALL empty: the next one counts
    // LC_ALL goes before LC_MESSAGES, which goes before LANG, so once it has a value the "hi_IN"
    // set above no longer counts.
    setenv("LC_ALL", "ar_EG", 1);
    EXPECT_EQ(Application::DeviceLocale().country, "EG");
}

TEST(Application, OpensOnlyPlainLinksAndRecordsThemHeadless) {
    test::TestWorld world;
    Application::Reset();
    ASSERT_TRUE(Application::IsHeadless());
    struct Case {
        std::string url;
        bool accepted;
    } cases[] = {
        {"https://example.com/privacy?lang=en", true},
        {"market://details?id=com.example.twohands", true},
        {"mailto:support@example.com", true},
        {"--help", false},
        {"example.com", false},
        {"https://example.com/a b", false},
        {"https://example.com/\n", false},
        {"1http://x", false},
        {"", false},
    };
    // Collects the accepted addresses in call order, since the record has to match in order as
    // well as in content.
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(Application::OpenURL(c.url), c.accepted) << c.url;
        if (c.accepted) expected.push_back(c.url);
    }
    EXPECT_EQ(Application::OpenedUrls(), expected);
    // Six of the nine rows are refused, and each refusal logs exactly one error, the empty string
    // included.
    EXPECT_EQ(world.log.Count(LogLevel::Error), 6);
}

TEST(Application, FocusChangesAreRaisedOnceAndQuitStopsTheWorld) {
    test::TestWorld world;
    Application::Reset();
    std::vector<bool> seen;
    Application::OnFocusChanged.Subscribe([&](bool f) { seen.push_back(f); });
    Application::SetFocused(true); // already focused
    Application::SetFocused(false);
    Application::SetFocused(false);
    Application::SetFocused(true);
    // Four calls give two events: the first and third repeat the current state and raise nothing.
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));

    Application::Quit(3);
    EXPECT_TRUE(world.QuitRequested());
    EXPECT_EQ(world.ExitCode(), 3);

    Application::SetInternetReachabilityOverride(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);
    Application::SetDevelopmentBuild(true);
    EXPECT_TRUE(Application::IsDevelopmentBuild());
}
