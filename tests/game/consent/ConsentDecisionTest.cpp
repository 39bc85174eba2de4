/*
 * Pins down the consent rules as plain functions of a configuration, a country, a stored state and
 * an accepted version, without a world or a running flow. A table covers the GDPR decision, and
 * the other tests vary single country rules to show what an absent, empty or blank one leads to.
 * The last test fixes the default configuration, which the platform and revoke test also builds
 * on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/consent/ConsentDecision.h"

using game::ConsentDecision;
using game::CountryRule;
using game::GdprAction;
using game::GdprConsentState;
using game::ZrtConfig;

namespace {

// Terms version 2; the GDPR window in de, a revoke final in at.
ZrtConfig Config() {
    ZrtConfig c = ZrtConfig::CreateDefault();
    c.termsPrivacyVersion = 2;
    c.gdpr = CountryRule::Include({"de", "at"});
    // Only at is in both lists, so a revoked player there is left alone while one in de sees the
    // window again.
    c.gdprNoWindowAfterRevoke = CountryRule::Include({"at"});
    return c;
}

} // namespace

TEST(ConsentDecision, GdprTable) {
    using S = GdprConsentState;
    using A = GdprAction;
    struct Row {
        S state;
        const char* country;
        int acceptedVersion;
        A expected;
    };
    // The required version is 2. Granted in us with version 1 is out of date and gives AutoGrant,
    // while version 3 gives Skip, so a newer accepted version also counts. The states 7 and -1
    // have no name and must act like None, even with version 5 accepted. "AT" must match the
    // listed "at", so case doesn't matter.
    const Row rows[] = {
        {S::None, "de", 0, A::ShowWindow},
        {S::None, "", 0, A::ShowWindow}, // a blank country counts as a GDPR country
        {S::None, "us", 0, A::AutoGrant},
        {S(7), "de", 0, A::ShowWindow},
        {S(-1), "us", 5, A::AutoGrant},
        {S::Granted, "de", 1, A::ShowWindow},
        {S::Granted, "us", 1, A::AutoGrant},
        {S::Granted, "de", 2, A::Skip},
        {S::Granted, "us", 3, A::Skip},
        {S::Granted, "", 2, A::Skip},
        {S::AutoGranted, "de", 2, A::ShowWindow},
        {S::AutoGranted, "de", 9, A::ShowWindow},
        {S::AutoGranted, "us", 1, A::AutoGrant},
        {S::AutoGranted, "us", 2, A::Skip},
        {S::Revoked, "de", 2, A::ShowWindow},
        {S::Revoked, "", 2, A::ShowWindow}, // a blank country is not in the no-window list
        {S::Revoked, "AT", 2, A::Skip},
        {S::Revoked, "us", 0, A::ShowWindow},
    };
    const ZrtConfig config = Config();
    // The actions are compared by name, so a failure prints readable words next to the row's
    // inputs.
    for (const Row& r : rows)
        EXPECT_STREQ(ToString(ConsentDecision::Gdpr(config, r.country, r.state, r.acceptedVersion)),
                     ToString(r.expected))
            << "state " << int(r.state) << " country '" << r.country << "' accepted " << r.acceptedVersion;
}

TEST(ConsentDecision, RevokedStaysWithoutWindowAnywhere) {
    ZrtConfig config = Config();
    // In the table a revoked player in us still gets the window, although us is no GDPR country.
    // With no GDPR country at all the answer is Skip, even for accepted version 0.
    config.gdpr = CountryRule::None();
    config.gdprNoWindowAfterRevoke = CountryRule::None();
    EXPECT_EQ(ConsentDecision::Gdpr(config, "de", GdprConsentState::Revoked, 0), GdprAction::Skip);

    // A configuration never read is as quiet as one without windows.
    ZrtConfig empty;
    EXPECT_EQ(ConsentDecision::Gdpr(empty, "de", GdprConsentState::Revoked, 0), GdprAction::Skip);
    EXPECT_EQ(ConsentDecision::Gdpr(empty, "de", GdprConsentState::None, 0), GdprAction::AutoGrant);
    EXPECT_FALSE(ConsentDecision::Cmp(empty, ""));
    EXPECT_FALSE(ConsentDecision::Att(empty, ""));
}

TEST(ConsentDecision, PlatformRevokeAndSwitch) {
    ZrtConfig config = ZrtConfig::CreateDefault(); // cmp and revoke in the default list
    EXPECT_TRUE(ConsentDecision::Cmp(config, "FR"));
    EXPECT_FALSE(ConsentDecision::Cmp(config, "us"));
    EXPECT_FALSE(ConsentDecision::Cmp(config, " ")) << "a blank country needs no form";
    EXPECT_TRUE(ConsentDecision::CanRevokeGdpr(config, "fr"));
    EXPECT_FALSE(ConsentDecision::CanRevokeGdpr(config, "us"));
    EXPECT_TRUE(ConsentDecision::CanRevokeGdpr(config, "")) << "a blank country may revoke";
    EXPECT_TRUE(ConsentDecision::Att(config, "us"));

    // An absent rule and a rule that matches nothing are different: with the rule removed, us,
    // refused a moment ago, may revoke.
    config.gdprRevoke.reset();
    EXPECT_TRUE(ConsentDecision::CanRevokeGdpr(config, "us")) << "no revoke rule allows revoking";
    config.att = CountryRule::Include({"us"});
    EXPECT_TRUE(ConsentDecision::Att(config, ""));
    EXPECT_FALSE(ConsentDecision::Att(config, "de"));

    // The three low bits cover all eight combinations: 5 is online and can revoke, so the switch
    // shows; 3 can revoke and is revoked but offline, so it stays hidden.
    for (int bits = 0; bits < 8; ++bits) {
        bool canRevoke = bits & 1, isRevoked = bits & 2, isOnline = bits & 4;
        EXPECT_EQ(ConsentDecision::ShowDataCollectionSwitch(canRevoke, isRevoked, isOnline),
                  isOnline && (canRevoke || isRevoked))
            << bits;
    }
}

TEST(ConsentDecision, DefaultConfiguration) {
    ZrtConfig config = ZrtConfig::CreateDefault();
    EXPECT_EQ(config.schemaVersion, 1);
    EXPECT_EQ(config.termsPrivacyVersion, 1);
    EXPECT_EQ(config.cmp->ToString().substr(0, 20), "include [at,be,bg,hr");
    EXPECT_EQ(config.cmp->countries->size(), 34u);
    EXPECT_EQ(config.gdprRevoke->countries, config.cmp->countries);
    EXPECT_EQ(config.timeouts->CmpForm(), 20.0f);
    // Values outside 1 to 60 fall back to the given 20, and the two checks after the loop show
    // that both ends are allowed. NaN needs its own case because each ordered comparison with it
    // is false, so a test for "too small or too large" would let it through.
    for (float bad : {0.5f, 90.0f, std::nanf("")})
        EXPECT_EQ(game::Timeouts::Pick(bad, 20), 20.0f) << bad;
    EXPECT_EQ(game::Timeouts::Pick(60, 20), 60.0f);
    EXPECT_EQ(game::Timeouts::Pick(1, 20), 1.0f);
    // Everybody is granted without a window.
    EXPECT_EQ(ConsentDecision::Gdpr(config, "de", GdprConsentState::None, 0), GdprAction::AutoGrant);
}
