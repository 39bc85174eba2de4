/*
 * Drives the skin service through a small catalogue and checks ownership, the worn skin, trial
 * skins, shop queries and prices. A fixture builds the configuration and the services; a test
 * either starts them together or initializes them one by one when it must prepare the save or
 * watch the startup itself. Events are gathered into a text that is emptied at each check, so a
 * comparison covers just the steps since the previous one. Expected lists are compared in order,
 * because the order of ids is part of what is tested.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/SaveManager.h"
#include "game/level/MetaGameManager.h"
#include "game/meta/MoneyService.h"
#include "game/meta/SkinsService.h"

using namespace game;
using eng::LogLevel;
using R = SkinsConfig::TypeRaritySkin;
using Ids = std::vector<std::string>;

namespace {

// Reduces rows to their ids in the same order, so that a failed comparison prints readable names.
Ids IdsOf(const std::vector<SkinsService::SkinRow>& rows) {
    Ids ids;
    for (auto* r : rows)
        ids.push_back(r->IdSkin);
    return ids;
}

// A container with a small catalogue: prices for Common and Rare only.
class SkinsFixture : public testing::Test {
protected:
    void SetUp() override {
        eng::PlayerPrefs::Store().ResetToMemory();
        eng::Log::SetStderrEnabled(false);
        // The rows differ on purpose: Blue and GiftA share rarity and level, Gold has a rarity
        // without a price, and Default, Red and Granted are equal in both.
        auto add = [&](const char* id, R rarity, int level) {
            SkinsConfig::HandSkinData row;
            row.IdSkin = id;
            row.RaritySkin = rarity;
            row.Level = level;
            catalogue.HandSkins.SkinDatas.push_back(row);
        };
        add("Default", R::Common, 1);
        add("Red", R::Common, 1);
        add("Blue", R::Rare, 2);
        add("GiftA", R::Rare, 2);
        add("Gold", R::Legendary, 3);
        add("Granted", R::Common, 1);
        catalogue.DefaultSkinId = "Default";
        catalogue.SkinGiftsList = {"GiftA"};
        catalogue.SkinGiftsGranted = {"Granted"};
        prices.SkinPrices.SoftPrizes = {{R::Common, 100}, {R::Rare, 300}};
        container.SetName("Castle");
        container.SkinsConfig = &catalogue;
        container.ProductConfig = &prices;
        container.ElevatorLoading = &elevator;
        settings.ContainerConfigs.emplace_back(&container);
    }
    // The stderr switch outlives the fixture, so it is put back for the tests that follow.
    void TearDown() override { eng::Log::SetStderrEnabled(true); }

    // Initializes the services as the container does, in binding order.
    void Start() {
        saves.Initialize();
        meta.Initialize();
        skins.Initialize();
        // Startup already logs a warning here, since Legendary has no price; clearing leaves only
        // what the test itself causes.
        log.Clear();
    }
    SkinsSaveData& Save() { return *saves.GetSaveData<SkinsSaveData>(); }
    // Returns the events gathered so far and empties the text, so an empty result means nothing
    // was raised since the last call.
    std::string Trace() {
        std::string t;
        std::swap(t, trace);
        return t;
    }
    // Call it after Start to leave startup events out, or before the skins are initialized to see
    // them. Calling it twice would record each event twice.
    void Listen() {
        skins.OnNewSkinOpen.Subscribe([this](const std::string& id) { trace += "new:" + id + " "; });
        skins.OnSkinChange.Subscribe([this](const std::string& id) { trace += "change:" + id + " "; });
    }

    SkinsConfig catalogue;
    ProductConfig prices;
    StageInfo elevator;
    MetaLevelsSettings container;
    MetaGameManager::Settings settings;
    // The services hold pointers to the members above them, so this order matters: they are built
    // after what they point to and destroyed before it.
    SaveManager saves{GameSaveClasses()};
    MetaGameManager meta{&saves, &settings};
    SkinsService skins{&meta, &saves};
    eng::LogCapture log;
    std::string trace;
};

TEST_F(SkinsFixture, NewGameOwnsAndWearsTheDefaultSkinPlusTheGrantedOnes) {
    Listen();
    saves.Initialize();
    meta.Initialize();
    // Flushes any save asked for so far, so the pending save checked below can only come from the
    // skin service.
    saves.Tick();
    skins.Initialize();
    EXPECT_EQ(Save().OpenSkins(), (Ids{"Default", "Granted"}));
    EXPECT_EQ(skins.GetIdActiveSkin(), "Default");
    EXPECT_TRUE(saves.IsSavePending());
    // Only the default skin is announced: the granted one is added without an event, and wearing
    // the default raises no change.
    EXPECT_EQ(Trace(), "new:Default ");
}

TEST_F(SkinsFixture, UnknownSavedSkinIsRepairedAndAValidOneKept) {
    saves.Initialize();
    // This id is not in the catalogue, as if the skin had been dropped after the player chose it.
    Save().SetPlayerSkins("Removed");
    Save().OpenSkin("Red");
    meta.Initialize();
    skins.Initialize();
    EXPECT_EQ(skins.GetIdActiveSkin(), "Default");
    // Red was owned before the start and stays first; the default and the granted skin are
    // appended behind it.
    EXPECT_EQ(Save().OpenSkins(), (Ids{"Red", "Default", "Granted"}));

    Save().SetPlayerSkins("Red");
    skins.Initialize();
    EXPECT_EQ(skins.GetIdActiveSkin(), "Red");
}

TEST_F(SkinsFixture, GrantingPutsOnOnlyAHigherLevelSkinAndRaisesOnce) {
    Start();
    Listen();
    skins.TryOpenSkin("Red"); // level 1 while wearing level 1: kept
    EXPECT_EQ(Trace(), "new:Red ");
    skins.TryOpenSkin("Blue"); // level 2: put on
    EXPECT_EQ(Trace(), "new:Blue change:Blue ");
    skins.TryOpenSkin("Blue");
    EXPECT_EQ(Trace(), "");
    skins.TryOpenSkin("GiftA"); // level 2 while wearing level 2: kept
    EXPECT_EQ(Trace(), "new:GiftA ");
    skins.TryOpenSkin("Gold");
    EXPECT_EQ(Trace(), "new:Gold change:Gold ");
    // An unknown id is logged and adds nothing to the owned list checked below, which otherwise
    // follows the order of granting.
    skins.TryOpenSkin("Nope");
    EXPECT_TRUE(log.Has(LogLevel::Error, "Skin isn't exist!!!"));
    EXPECT_EQ(Save().OpenSkins(), (Ids{"Default", "Granted", "Red", "Blue", "GiftA", "Gold"}));
    EXPECT_EQ(skins.GetIdActiveSkin(), "Gold");
}

TEST_F(SkinsFixture, ChoosingNeedsAnOpenSkin) {
    Start();
    Listen();
    // Gold is in the catalogue but not owned, so the choice is refused with an error and without
    // an event.
    skins.SetSkin("Gold");
    EXPECT_TRUE(log.Has(LogLevel::Error, "Skin Gold isn't open!!!"));
    EXPECT_EQ(Trace(), "");
    // Unlike granting, choosing does not compare levels: Granted is level 1, the same as the worn
    // Default.
    skins.SetSkin("Granted");
    EXPECT_EQ(Trace(), "change:Granted ");
    EXPECT_TRUE(skins.IsSkinActive("Granted"));
    EXPECT_FALSE(skins.IsSkinActive("Default"));
}

TEST_F(SkinsFixture, TrialSkinShowsUntilClearedThenTheChosenSkinReturns) {
    Start();
    Listen();
    // The hands hear of the gift before the save holds it.
    skins.OnSkinChange.Subscribe(
        [this](const std::string&) { trace += Save().HasTempGiftSkin() ? "(set) " : ""; });
    skins.SetSkinTemp("GiftA");
    EXPECT_EQ(Trace(), "change:GiftA ");
    EXPECT_EQ(skins.GetIdActiveSkin(), "GiftA");
    EXPECT_TRUE(skins.IsSkinOpen("GiftA"));
    EXPECT_EQ(skins.GetTempSkinData()->IdSkin, "GiftA");
    // Choosing during a trial stores the choice; the trial skin stays on the hands.
    skins.SetSkin("Granted");
    // The event names the stored choice, Granted, though the active skin is still GiftA. The mark
    // shows that the save holds the trial by now.
    EXPECT_EQ(Trace(), "change:Granted (set) ");
    EXPECT_EQ(skins.GetIdActiveSkin(), "GiftA");
    skins.ClearTempSkin();
    EXPECT_EQ(Trace(), "change:Granted ");
    EXPECT_EQ(skins.GetIdActiveSkin(), "Granted");
    EXPECT_EQ(skins.GetTempSkinData(), nullptr);
    skins.ClearTempSkin(); // no trial: nothing raised
    EXPECT_EQ(Trace(), "");
}

TEST_F(SkinsFixture, AGrantedTrialSkinEndsWithoutAChange) {
    Start();
    skins.SetSkinTemp("GiftA");
    // Attached after the trial began, so its change event stays out of the text below.
    Listen();
    skins.TryOpenSkin("GiftA");
    skins.ClearTempSkin();
    // One text covers both calls: the grant announces the skin, and no change is raised even
    // though GiftA is level 2 and the chosen Default level 1.
    EXPECT_EQ(Trace(), "new:GiftA ");
    EXPECT_TRUE(Save().IsOpenSkin("GiftA"));
}

TEST_F(SkinsFixture, TrialSurvivesARestartInTheStoredText) {
    Start();
    skins.SetSkin("Granted");
    skins.SetSkinTemp("GiftA");
    // Writes the pending save into the preference store, from which the text is read and the
    // second save manager loads.
    saves.Tick();
    std::string stored = eng::PlayerPrefs::GetString("SaveDatas");
    // The save object is nested as a string, so its quotes and line breaks appear as escapes in
    // the stored text. The match also fixes the order of the two fields.
    EXPECT_NE(stored.find(R"(\"_playerSkin\": \"Granted\",\n  \"PlayerTempGiftSkin\": \"GiftA\",)"),
              std::string::npos)
        << stored;

    // A second set of services plays the restart; it shares only the store and the settings with
    // the first.
    SaveManager again{GameSaveClasses()};
    again.Initialize();
    MetaGameManager meta2(&again, &settings);
    meta2.Initialize();
    SkinsService skins2(&meta2, &again);
    skins2.Initialize();
    EXPECT_EQ(skins2.GetIdActiveSkin(), "GiftA");
    skins2.ClearTempSkin();
    EXPECT_EQ(skins2.GetIdActiveSkin(), "Granted");
}

TEST_F(SkinsFixture, ShopQueries) {
    Start();
    skins.TryOpenSkin("Blue");
    EXPECT_EQ(IdsOf(skins.HandSkins()), (Ids{"Default", "Red", "Blue", "GiftA", "Gold", "Granted"}));
    EXPECT_EQ(IdsOf(skins.GetSkins(R::Common)), (Ids{"Default", "Red", "Granted"}));
    EXPECT_EQ(IdsOf(skins.GetCloseSkins(R::Common)), Ids{"Red"});
    // Owned skins come first and the rest after them, each group in catalogue order, so Granted
    // moves ahead of Red.
    EXPECT_EQ(IdsOf(skins.SortSkin(R::Common)), (Ids{"Default", "Granted", "Red"}));
    EXPECT_EQ(IdsOf(*skins.GetAllSkinForBuy(R::Common)), Ids{"Red"});
    // Rare: Blue owned, GiftA a floor gift, so nothing for sale (none, not an empty list).
    EXPECT_FALSE(skins.GetAllSkinForBuy(R::Rare).has_value());
    EXPECT_EQ(skins.GetRandomSkinForBuy(R::Rare), nullptr);
    // Without a rarity the list keeps the floor gift GiftA and the unpriced Gold, while the random
    // pick below leaves GiftA out.
    EXPECT_EQ(IdsOf(skins.GetAllSkinForBuy()), (Ids{"Red", "GiftA", "Gold"}));
    // Blue and GiftA are both level 2; the first in the catalogue is returned.
    EXPECT_EQ(skins.GetSkinAtLevel(2)->IdSkin, "Blue");
    EXPECT_EQ(skins.GetSkinAtLevel(9), nullptr);
    EXPECT_TRUE(skins.ExistsSkin("Gold"));
    EXPECT_EQ(skins.GetSkinData("Nope"), nullptr);

    // A single candidate comes back without a draw from the generator.
    eng::Random::InitState(5);
    EXPECT_EQ(skins.GetRandomSkinForBuy(R::Common)->IdSkin, "Red");
    uint32_t next = eng::Random::Next();
    // Seeding again and drawing must give the same number; had the call above used the generator,
    // next would be a later one.
    eng::Random::InitState(5);
    EXPECT_EQ(eng::Random::Next(), next);
    for (int i = 0; i < 20; ++i) {
        std::string id = skins.GetRandomSkinForBuy()->IdSkin;
        EXPECT_TRUE(id == "Red" || id == "Gold") << id;
    }

    // Starts with a filler so that the overwriting shows: an index outside the one-entry gift list
    // returns false and empties the text.
    std::string gift = "x";
    EXPECT_TRUE(skins.GetSkinGift(0, gift));
    EXPECT_EQ(gift, "GiftA");
    EXPECT_FALSE(skins.GetSkinGift(1, gift));
    EXPECT_EQ(gift, "");
    EXPECT_FALSE(skins.GetSkinGift(-1, gift));
}

TEST_F(SkinsFixture, MissingPriceIsLoggedAndCannotBuyASkinForFree) {
    Start();
    MoneyService money(&saves);
    money.Initialize();
    EXPECT_EQ(skins.GetPrice("Blue"), 300);
    EXPECT_EQ(skins.GetPrice("Nope"), -1);
    int price = skins.GetPrice("Gold");
    // There are two failure values: -1 for an unknown id and INT_MIN for a known skin whose rarity
    // has no price. Both are negative, so the money service refuses them and the balance stays at
    // 200.
    EXPECT_EQ(price, INT_MIN);
    EXPECT_TRUE(log.Has(LogLevel::Error, "Soft Prize for TypeRaritySkin isn't set"));
    EXPECT_FALSE(money.TrySpendSoftMoney(price));
    EXPECT_FALSE(money.TrySpendSoftMoney(skins.GetPrice("Nope")));
    EXPECT_EQ(money.SoftMoney(), 200);
}

TEST_F(SkinsFixture, AllOpenSkinOwnsTheCatalogueWithoutChangingTheChoice) {
    Start();
    Listen();
    skins.AllOpenSkin();
    // The list is now in catalogue order, so Granted stands last instead of right behind Default.
    EXPECT_EQ(Save().OpenSkins(), (Ids{"Default", "Red", "Blue", "GiftA", "Gold", "Granted"}));
    // One change event repeats the worn skin; the newly owned ones are not announced one by one.
    EXPECT_EQ(Trace(), "change:Default ");
    EXPECT_EQ(Save().PlayerSkin(), "Default");
}

TEST_F(SkinsFixture, CatalogueProblemsAreReportedAtInitialize) {
    catalogue.DefaultSkinId = "Missing";
    catalogue.SkinGiftsList.push_back("Ghost");
    // Start is not used here because it clears the log that this test reads.
    saves.Initialize();
    meta.Initialize();
    skins.Initialize();
    EXPECT_TRUE(
        log.Has(LogLevel::Warning,
                "Skin catalogue '': DefaultSkinId 'Missing' is not in the catalogue; set an existing skin"));
    EXPECT_TRUE(
        log.Has(LogLevel::Warning,
                "Skin catalogue '': gift skin 'Ghost' is not in the catalogue; add it or fix the id"));
    EXPECT_TRUE(log.Has(
        LogLevel::Warning,
        "Price list '': no price for rarity Legendary; add a SoftPrizes entry (its skins cannot be bought)"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "Skin isn't exist!!!"));
}

} // namespace
