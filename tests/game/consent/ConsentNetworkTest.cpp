// The consent flow's network: the configuration download and the region lookup
// against a loopback HTTPS server, with the faults a real network produces.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/ConsentEndpoints.h"
#include "game/consent/InvariantDateTime.h"
#include "game/consent/RegionCode.h"
#include "game/consent/UserConsentManager.h"
#include "game/consent/ZrtConfigLoader.h"
#include "support/LoopbackHttpsServer.h"
#include "support/TestWorld.h"

using eng::Application;
using eng::LogLevel;
using eng::NetworkReachability;
using eng::PlayerPrefs;
using eng::test::HttpReply;
using eng::test::LoopbackHttpsServer;
using eng::test::TestWorld;
using game::ConsentEndpoints;
using game::InvariantDateTime;
using game::RegionCode;
using game::ZrtConfig;
using game::ZrtConfigLoader;

namespace {

// Logged and LoggedStarting put this tag in front of the text they look for, so the expected lines
// in the tables leave it out.
const std::string kPrefix = "[Orvel User Consent Manager] ";

// Marked by its terms version: 5 when it came from the cache, 2 when downloaded, 1 when built in.
const std::string kCachedConfig =
    R"({"schemaVersion": 1, "termsPrivacyVersion": 5, "gdpr": {"mode": "all"},)"
    R"( "gdprNoWindowAfterRevoke": {"mode": "none"}, "cmp": {"mode": "all"}, "att": {"mode": "all"},)"
    R"( "timeouts": {"configSeconds": 1.5}})";
// Lets the start flow test tell the rules apart: "us" is outside the GDPR list and excluded from
// the CMP, while "de" and "fr" are inside both.
const std::string kServedConfig =
    R"({"schemaVersion": 1, "termsPrivacyVersion": 2, "gdpr": {"mode": "include", "countries": ["de", "fr"]},)"
    R"( "gdprNoWindowAfterRevoke": {"mode": "none"}, "gdprRevoke": {"mode": "all"},)"
    R"( "cmp": {"mode": "exclude", "countries": ["us"]}, "att": {"mode": "all"}})";
// Equals configSeconds in kCachedConfig, so a configuration download and a region lookup started
// together run out of time together and one frame bound fits both.
constexpr float kLimit = 1.5f;

// Goes through the same date formatting as InvariantDateTime offers the game, so the result can be
// stored as a cache stamp and compared with one as plain text.
std::string DaysAgo(int days) {
    return InvariantDateTime::FormatDate(std::chrono::sys_days(InvariantDateTime::Today()) -
                                         std::chrono::days(days));
}
std::string Today() { return DaysAgo(0); }

// Replaces every "{url}" with the text given.
std::string WithUrl(std::string text, const std::string& url) {
    // The search restarts at the beginning after each replacement, and 5 is the length of "{url}".
    // The inserted text must not contain "{url}" itself, or the loop would not end.
    for (size_t at; (at = text.find("{url}")) != std::string::npos;)
        text.replace(at, 5, url);
    return text;
}

// Each test gets a fresh world and log, while the two servers are shared by the whole suite.
// Answers and hit counters therefore survive from one test to the next, which is why the tests
// compare hits before and after.
class ConsentNetwork : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server = new LoopbackHttpsServer();
        // Its certificate is signed by an authority that SetUp does not add to the trusted ones,
        // so connecting to it must fail in the TLS handshake.
        otherCaServer = new LoopbackHttpsServer(LoopbackHttpsServer::Signer::OtherCa);
    }
    static void TearDownTestSuite() {
        delete server;
        delete otherCaServer;
    }
    void SetUp() override {
        PlayerPrefs::Store().ResetToMemory();
        Application::Reset();
        // A development build downloads even when today's copy is cached, so tests start from a
        // release build and switch this on where they need it.
        Application::SetDevelopmentBuild(false);
        // Overrides the machine's real network state; otherwise a computer without a connection
        // would take the offline path and send no request to the loopback server.
        Application::SetInternetReachabilityOverride(NetworkReachability::ReachableViaLocalAreaNetwork);
        UseServer(*server);
        std::string error;
        // Trust belongs to the HTTP client of this test's world, so it has to be given again for
        // each test. If it fails, the reason is in `error` and the test does not go on.
        ASSERT_TRUE(eng::HttpClient::Of(world).TrustCaPem(server->CaPem(), error)) << error;
    }
    void TearDown() override {
        PlayerPrefs::Store().ResetToMemory();
        Application::Reset();
        // Forgets the loopback host, so a later test doesn't send its requests to a server that
        // may be gone.
        ConsentEndpoints::Reset();
    }

    // Both endpoints go to the same server and are told apart by path: /zrtconfig and /mycountry.
    static void UseServer(const LoopbackHttpsServer& s) {
        ConsentEndpoints::SetConfigHost(s.Host());
        ConsentEndpoints::SetGeoIpHost(s.Host());
    }
    // Steps until `done`; the frames it took.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 1200) {
        // The condition is checked before the first step, so work that is already done costs 0
        // frames. Reaching maxFrames is not reported as a failure here; callers must check
        // completion themselves.
        int frames = 0;
        while (!done() && frames < maxFrames) {
            world.StepFrames(1);
            ++frames;
        }
        return frames;
    }
    // Compares the whole line, prefix included. A text that is merely part of a longer line does
    // not count; LoggedStarting is there for that.
    bool Logged(const std::string& text) const {
        for (const eng::LogEntry& e : log.Entries())
            if (e.text == kPrefix + text) return true;
        return false;
    }
    // A line that starts with `start`.
    bool LoggedStarting(const std::string& start) const {
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" test that doesn't scan the line.
        for (const eng::LogEntry& e : log.Entries())
            if (e.text.rfind(kPrefix + start, 0) == 0) return true;
        return false;
    }
    // Printed with failed expectations, so the lines that were really logged can be compared with
    // the expected one.
    std::string ConsentLines() const {
        std::string out;
        for (const eng::LogEntry& e : log.Entries())
            out += e.text + "\n";
        return out;
    }

    static LoopbackHttpsServer* server;
    static LoopbackHttpsServer* otherCaServer;
    TestWorld world;
    eng::LogCapture log;
};

LoopbackHttpsServer* ConsentNetwork::server = nullptr;
LoopbackHttpsServer* ConsentNetwork::otherCaServer = nullptr;

} // namespace

// Every fault of both endpoints: the line it logs, the fallback used, nothing new cached, and the
// answer by the limit plus one frame.
TEST_F(ConsentNetwork, FaultMatrix) {
    // One row drives both endpoints at once. The fallback follows from `cached`: with it the
    // stored configuration and "fr" must come back, without it the built-in configuration and an
    // empty region.
    struct Fault {
        const char* name;
        HttpReply config, region;
        // A configuration cached yesterday (its 1.5 s limit serves the download) and a code stored yesterday.
        bool cached;
        // Sends both requests to the server whose certificate is not trusted.
        bool otherCa;
        std::string configLine; // empty: not checked; a trailing '*' matches any rest
        std::string regionLine;
    };
    const std::string trickle(64, 'x');
    // Used where the configuration reply isn't the subject of the row. It makes the download fail
    // plainly, so that the fallback checks still hold.
    const HttpReply gone{404, "gone"};
    // The previews show how a body is made fit for one line. The blank body is space, CR, LF, tab,
    // space; CR and LF each become a space and the tab stays, which gives three spaces, a tab and
    // a space. A body without any character reads <empty>. Replies delayed by 3.0 lie well past
    // the 1.5 limit.
    const Fault faults[] = {
        {"no answer",
         {200, "{}", 3.0},
         {200, "{}", 3.0},
         true,
         false,
         "ZRT config download timed out.",
         "GeoIP failure. reason=timeout url={url} http=0 error=Request aborted bodyPreview=<empty>"},
        {"a trickle past the limit",
         {200, trickle, 0, 8},
         {200, trickle, 0, 8},
         true,
         false,
         "ZRT config download timed out.",
         "GeoIP failure. reason=timeout url={url} http=200 error=Request aborted *"},
        {"404", gone, gone, false, false, "Failed to download ZRT config: HTTP 404",
         "GeoIP failure. reason=request_failed url={url} http=404 error=HTTP 404 bodyPreview=gone"},
        {"500",
         {500, "boom"},
         {500, "boom"},
         false,
         false,
         "Failed to download ZRT config: HTTP 500",
         "GeoIP failure. reason=request_failed url={url} http=500 error=HTTP 500 bodyPreview=boom"},
        {"302 elsewhere",
         {302, "", 0, 0, "/elsewhere"},
         {302, "", 0, 0, "/elsewhere"},
         false,
         false,
         "Failed to download ZRT config: HTTP 302",
         "GeoIP failure. reason=request_failed url={url} http=302 error=HTTP 302 bodyPreview=<empty>"},
        {"empty body",
         {200, ""},
         {200, ""},
         false,
         false,
         "Using built-in ZRT config.",
         "GeoIP failure. reason=empty_body url={url} http=200 error=unknown bodyPreview=<empty>"},
        {"blank body",
         {200, " \r\n\t "},
         {200, " \r\n\t "},
         false,
         false,
         "Using built-in ZRT config.",
         "GeoIP failure. reason=empty_body url={url} http=200 error=unknown bodyPreview=   \t "},
        {"bad JSON",
         {200, "{\"schemaVersion\": 1,"},
         {200, "{\"country_code\": "},
         false,
         false,
         "Downloaded ZRT config is invalid: parse error: [json.exception.parse_error.101] *",
         "GeoIP parse error. url={url} msg=[json.exception.parse_error.101] *"},
        {"wrong types",
         {200, R"({"schemaVersion": "1"})"},
         {200, R"({"country_code": 49})"},
         false,
         false,
         "Downloaded ZRT config is invalid: parse error: schemaVersion must be an integer, but is string. "
         "Using "
         "built-in one.",
         "GeoIP parse error. url={url} msg=country_code must be a string, but is number "
         "bodyPreview={\"country_code\": "
         "49}"},
        {"missing code",
         {200, R"({"ip": "192.0.2.1"})"},
         {200, R"({"ip": "192.0.2.1"})"},
         false,
         false,
         "Downloaded ZRT config is invalid: schemaVersion 0 is not supported, expected 1. Using built-in "
         "one.",
         "GeoIP missing country_code. url={url} http=200 bodyPreview={\"ip\": \"192.0.2.1\"}"},
        {"certificate of the other CA",
         {200, kServedConfig},
         {200, R"({"country_code": "de"})"},
         true,
         true,
         "Failed to download ZRT config: SSL certificate problem: *",
         "GeoIP failure. reason=request_failed url={url} http=0 error=SSL certificate problem: *"},
        {"three letters",
         gone,
         {200, R"({"country_code": "DEU"})"},
         true,
         false,
         "",
         "GeoIP failure. reason=invalid_country_code url={url} http=200 error=unknown "
         "bodyPreview={\"country_code\": \"DEU\"}"},
        {"a digit",
         gone,
         {200, R"({"country_code": "1a"})"},
         false,
         false,
         "",
         "GeoIP failure. reason=invalid_country_code url={url} http=200 error=unknown "
         "bodyPreview={\"country_code\": \"1a\"}"},
        {"not latin",
         gone,
         {200, R"({"country_code": "é"})"},
         true,
         false,
         "",
         "GeoIP failure. reason=invalid_country_code url={url} http=200 error=unknown "
         "bodyPreview={\"country_code\": \"é\"}"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        PlayerPrefs::Store().ResetToMemory();
        log.Clear();
        LoopbackHttpsServer& target = f.otherCa ? *otherCaServer : *server;
        UseServer(target);
        target.Answer("/zrtconfig", f.config);
        target.Answer("/mycountry", f.region);
        // The counter runs on through all rows, so the value before the requests is kept and must
        // be unchanged afterwards.
        int elsewhere = target.Hits("/elsewhere");
        // Yesterday's date matters: a copy dated today would be served without any request, and
        // the fault would not be reached. The cached configuration also supplies the 1.5 second
        // limit for its own download.
        if (f.cached) {
            PlayerPrefs::SetString(ZrtConfigLoader::ConfigKey, kCachedConfig);
            PlayerPrefs::SetString(ZrtConfigLoader::DateKey, DaysAgo(1));
            PlayerPrefs::SetString(RegionCode::CodeKey, "fr");
            PlayerPrefs::SetString(RegionCode::DateKey, DaysAgo(1));
        }

        auto start = std::chrono::steady_clock::now();
        // Both tasks are started before a frame is stepped, so they run side by side and the whole
        // row has to fit into one limit, not two.
        eng::Task<ZrtConfig> config = ZrtConfigLoader::Load();
        eng::Task<std::string> region = RegionCode::Get(kLimit);
        int frames = StepUntil([&] { return config.IsCompleted() && region.IsCompleted(); });
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ASSERT_TRUE(config.IsCompleted() && region.IsCompleted());

        const std::string source = f.cached ? "cached" : "built-in";
        // Region lines contain "{url}", configuration lines do not and pass through unchanged. A
        // trailing '*' is cut off and the rest compared as a start. back() needs a line that isn't
        // empty, so an empty configLine must be skipped before this is called.
        auto matches = [&](const std::string& expected) {
            std::string line = WithUrl(expected, ConsentEndpoints::GeoIpUrl());
            return line.back() == '*' ? LoggedStarting(line.substr(0, line.size() - 1)) : Logged(line);
        };
        if (!f.configLine.empty()) {
            EXPECT_TRUE(matches(f.configLine)) << ConsentLines();
            // An invalid download names its fallback in the same line, so either that line or the
            // separate "Using ..." line is enough.
            EXPECT_TRUE(Logged("Using " + source + " ZRT config.") ||
                        LoggedStarting("Downloaded ZRT config is invalid: "))
                << ConsentLines();
        }
        EXPECT_TRUE(matches(f.regionLine)) << ConsentLines();

        // The fallbacks, and nothing new kept.
        EXPECT_EQ(config.Result().termsPrivacyVersion, f.cached ? 5 : 1);
        EXPECT_EQ(PlayerPrefs::GetString(ZrtConfigLoader::ConfigKey), f.cached ? kCachedConfig : "");
        // The configuration keeps yesterday's date after a failure, so the next load tries the
        // download again. The region behaves differently, as the stamp check below shows.
        EXPECT_EQ(PlayerPrefs::GetString(ZrtConfigLoader::DateKey), f.cached ? DaysAgo(1) : "");
        EXPECT_EQ(region.Result(), f.cached ? "fr" : "");
        EXPECT_EQ(PlayerPrefs::GetString(RegionCode::CodeKey), f.cached ? "fr" : "");
        // A failed lookup stamps the stored code again: no new lookup until tomorrow.
        EXPECT_EQ(PlayerPrefs::GetString(RegionCode::DateKey), f.cached ? Today() : "");
        EXPECT_EQ(target.Hits("/elsewhere"), elsewhere) << "a redirect was followed";

        // By the limit plus one frame (and the frame right after sending); never before the limit.
        EXPECT_LE(frames, int(kLimit / world.FrameDt()) + 2);
        // Only these two rows wait the limit out; the others fail as soon as the reply or the
        // handshake does. The clock was started before the tasks, so the measured time can't come
        // out shorter than a limit that was kept.
        if (std::string(f.name) == "no answer" || std::string(f.name) == "a trickle past the limit") {
            EXPECT_GE(seconds, kLimit);
        }
    }
}

TEST_F(ConsentNetwork, TheCacheServesTheDayAndEveryFailure) {
    // The two dates, the build type and the connection decide whether a request is sent;
    // `requests` is the number this row adds to the server's counter, and `termsVersion` tells
    // which source won.
    struct Row {
        const char* name;
        int cachedDaysAgo; // -1: nothing cached
        bool development;
        bool online;
        int requests;
        std::string line;
        int termsVersion;
    };
    // Today's copy saves the request, except in a development build. Without a connection an older
    // copy is still preferred to the built-in configuration, and no request is tried.
    const Row rows[] = {
        {"cached today", 0, false, true, 0, "Using cached ZRT config, since it was downloaded today.", 5},
        {"cached today, development build", 0, true, true, 1,
         "ZRT config downloaded and cached: " + kServedConfig, 2},
        {"cached yesterday", 1, false, true, 1, "ZRT config downloaded and cached: " + kServedConfig, 2},
        {"cached yesterday, offline", 1, false, false, 0, "No internet connection, using cached ZRT config.",
         5},
        {"nothing cached, offline", -1, false, false, 0, "No internet connection, using built-in ZRT config.",
         1},
        {"nothing cached", -1, false, true, 1, "ZRT config downloaded and cached: " + kServedConfig, 2},
    };
    // The line break and spaces around the body must be removed before it is logged and stored:
    // the rows expect kServedConfig exactly, without them.
    server->Answer("/zrtconfig", {200, "\n " + kServedConfig + " \n"});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PlayerPrefs::Store().ResetToMemory();
        log.Clear();
        // Both settings are written for each row, because they would otherwise keep the value of
        // the row before.
        Application::SetDevelopmentBuild(r.development);
        Application::SetInternetReachabilityOverride(
            r.online ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable);
        if (r.cachedDaysAgo >= 0) {
            PlayerPrefs::SetString(ZrtConfigLoader::ConfigKey, kCachedConfig);
            PlayerPrefs::SetString(ZrtConfigLoader::DateKey, DaysAgo(r.cachedDaysAgo));
        }
        int before = server->Hits("/zrtconfig");
        eng::Task<ZrtConfig> config = ZrtConfigLoader::Load();
        // Rows served from the cache or offline may be complete already, in which case no frame is
        // stepped.
        StepUntil([&] { return config.IsCompleted(); });
        ASSERT_TRUE(config.IsCompleted());
        EXPECT_EQ(server->Hits("/zrtconfig") - before, r.requests);
        EXPECT_TRUE(Logged(r.line)) << ConsentLines();
        EXPECT_EQ(config.Result().termsPrivacyVersion, r.termsVersion);
        if (r.termsVersion == 2) { // the trimmed download replaced the cache, dated today
            // The text is kept as it was served, apart from the trimming, and not written anew
            // from the parsed values. Today's date is what spares the next load its request.
            EXPECT_EQ(PlayerPrefs::GetString(ZrtConfigLoader::ConfigKey), kServedConfig);
            EXPECT_EQ(PlayerPrefs::GetString(ZrtConfigLoader::DateKey), Today());
        }
    }
}

TEST_F(ConsentNetwork, TheRegionIsAskedOnceADay) {
    // `stored` and `storedDaysAgo` are independent, so a code can be present without a date.
    // `answer` is both the result and the code expected in the store afterwards.
    struct Row {
        const char* name;
        const char* stored; // nullptr: nothing stored
        int storedDaysAgo;  // -1: no date
        bool development;
        int requests;
        const char* line; // nullptr: no line of the cache
        const char* answer;
    };
    // "fr" in the answer means the stored code was used, "de" that the server was asked. A code
    // without a date can't be shown to be fresh, so it leads to a new lookup and a line that says
    // why.
    const Row rows[] = {
        {"stored today", "fr", 0, false, 0,
         "Not fetching geoip, since last successful fetch was less than 1 day ago.", "fr"},
        {"stored today, development build", "fr", 0, true, 1, nullptr, "de"},
        {"stored yesterday", "fr", 1, false, 1, nullptr, "de"},
        {"stored without a date", "fr", -1, false, 1, "No date saved for last successful geoip fetch.", "de"},
        {"nothing stored", nullptr, -1, false, 1, nullptr, "de"},
    };
    // The reply has spaces and capitals, while the rows expect "de": the code is trimmed and put
    // in lower case before it is checked and stored.
    server->Answer("/mycountry", {200, R"({"country_code": " DE "})"});
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        PlayerPrefs::Store().ResetToMemory();
        log.Clear();
        Application::SetDevelopmentBuild(r.development);
        // A missing code or date is left out of the store altogether, which is not the same as
        // storing an empty text.
        if (r.stored) PlayerPrefs::SetString(RegionCode::CodeKey, r.stored);
        if (r.storedDaysAgo >= 0) PlayerPrefs::SetString(RegionCode::DateKey, DaysAgo(r.storedDaysAgo));
        int before = server->Hits("/mycountry");
        eng::Task<std::string> region = RegionCode::Get(kLimit);
        StepUntil([&] { return region.IsCompleted(); });
        ASSERT_TRUE(region.IsCompleted());
        EXPECT_EQ(server->Hits("/mycountry") - before, r.requests);
        if (r.line) {
            EXPECT_TRUE(Logged(r.line)) << ConsentLines();
        }
        EXPECT_EQ(region.Result(), r.answer);
        EXPECT_EQ(PlayerPrefs::GetString(RegionCode::CodeKey), r.answer);
        // Holds in every row: a new lookup stamps today, and the row without one had today's date
        // already.
        EXPECT_EQ(PlayerPrefs::GetString(RegionCode::DateKey), Today());
    }
}

TEST(RegionCodePreview, OneLineOfAtMost300Characters) {
    std::string long1000;
    // Every fiftieth character is a line break, the first at index 49; the others run through the
    // alphabet by index modulo 26.
    for (int i = 0; i < 1000; ++i)
        long1000 += i % 50 == 49 ? '\n' : char('a' + i % 26);
    std::string preview = RegionCode::Preview(long1000);
    // 300 characters of the text plus the three dots.
    EXPECT_EQ(preview.size(), 303u);
    EXPECT_EQ(preview.substr(300), "...");
    EXPECT_EQ(preview.find('\n'), std::string::npos);
    // Index 45 is 45 % 26 = 19, the letter t, so 45 to 48 read "tuvw". Index 49 was the line
    // break, and 50 is 50 % 26 = 24, so "yza" follows.
    EXPECT_EQ(preview.substr(45, 8), "tuvw yza"); // the line break became a space

    EXPECT_EQ(RegionCode::Preview(""), "<empty>");
    // Exactly 300 characters still fit, so no dots are added.
    EXPECT_EQ(RegionCode::Preview(std::string(300, 'z')), std::string(300, 'z'));
    // CR and LF are replaced one by one, so a Windows line end leaves two spaces.
    EXPECT_EQ(RegionCode::Preview("a\r\nb"), "a  b");
    // Characters, not bytes: a text of 301 two-byte letters is cut after 300 whole letters.
    std::string accents;
    for (int i = 0; i < 301; ++i)
        accents += "é";
    // Each letter takes two bytes in UTF-8, so 300 letters are 600 bytes. A cut after 300 bytes
    // would keep just 150 of them.
    EXPECT_EQ(RegionCode::Preview(accents), accents.substr(0, 600) + "...");
}

TEST_F(ConsentNetwork, TheStartFlowLoadsConfigurationAndRegionBeforeItEnds) {
    server->Answer("/zrtconfig", {200, kServedConfig});
    // Outside the GDPR and platform rules of the served configuration: nothing to wait for but the network.
    server->Answer("/mycountry", {200, R"({"country_code": "US"})"});
    game::UserConsentManager& manager = *game::UserConsentManager::Instance();
    bool finished = false;
    // The callback must not run inside StartFlow, even when there is nothing to ask the player;
    // the check that follows proves it.
    manager.StartFlow([&] { finished = true; }, false);
    EXPECT_FALSE(finished);
    StepUntil([&] { return finished; });
    ASSERT_TRUE(finished);
    EXPECT_TRUE(Logged("Region is: us"));
    // The summary is built from the parsed rules, so it shows that each one of the served
    // configuration arrived, with the countries in their order.
    EXPECT_TRUE(Logged(
        "ZRT config: Terms & Privacy version 2, GDPR include [de,fr], no GDPR window after revoke none, "
        "revoke all, CMP exclude [us], ATT all"))
        << ConsentLines();
    EXPECT_EQ(manager.Context().CountryCode, "us");
    EXPECT_EQ(manager.Context().Config().termsPrivacyVersion, 2);

    // With no host configured both fail in the next frame, never inside the call; everyone is
    // granted automatically by the built-in configuration.
    ConsentEndpoints::Reset();
    // The first run cached its configuration and region with today's date. Left in place, they
    // would be used without a request, and the failures expected below would not occur.
    PlayerPrefs::Store().ResetToMemory();
    log.Clear();
    finished = false;
    manager.StartFlow([&] { finished = true; }, false);
    EXPECT_FALSE(finished);
    EXPECT_LE(StepUntil([&] { return finished; }), 2);
    EXPECT_TRUE(Logged("Failed to download ZRT config: no host configured")) << ConsentLines();
    EXPECT_TRUE(
        Logged("GeoIP failure. reason=request_failed url=https:///mycountry http=0 error=no host configured "
               "bodyPreview=<empty>"))
        << ConsentLines();
    EXPECT_TRUE(Logged("Region is: unknown"));
    // Compares only the start, since the list of countries that may revoke goes on after "be".
    EXPECT_TRUE(
        LoggedStarting("ZRT config: Terms & Privacy version 1, GDPR none, no GDPR window after revoke all, "
                       "revoke include [at,be,"));
    // The same manager ran the flow before with "us". A failed lookup with nothing stored must
    // replace that by an empty code, which the log shows as "unknown".
    EXPECT_EQ(manager.Context().CountryCode, "");
}
