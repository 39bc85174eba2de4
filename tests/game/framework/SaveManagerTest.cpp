/*
 * Checks that game state survives a round trip through the preference store exactly, and how much
 * of it is kept when stored text can't be read. The state lies under two keys, a main and a local
 * group, each a JSON object whose entries are JSON texts in their own right. A test seeds the
 * store and loads it through Start, changes the live objects, then calls Save, which only requests
 * a write, and Tick, which performs it. A second manager over the same store plays the part of the
 * next game start. Logged entries belong to the checked results.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/BaseSaveData.h"
#include "game/framework/SaveManager.h"
#include "game/level/BonusLevelSaveData.h"
#include "game/level/MetaSaveData.h"
#include "game/level/StageSaveData.h"
#include "game/meta/MergeSaveData.h"
#include "game/meta/MoneySaveData.h"
#include "game/meta/PopupManagerSaveData.h"
#include "game/meta/RateUsSaveData.h"
#include "game/meta/SkinsSaveData.h"

using namespace game;
using eng::LogLevel;
using eng::PlayerPrefs;

namespace {

// Written by hand from the stored format: both levels indented, inner texts escaped.
const char* kFreshMain = R"({
  "SaveDatas": {
    "MoneySaveData": "{\n  \"_softMoney\": 200,\n  \"_hardMoney\": 0\n}",
    "SkinsSaveData": "{\n  \"_playerSkin\": \"\",\n  \"PlayerTempGiftSkin\": null,\n  \"_openSkins\": []\n}"
  }
})";

// Compared as a whole, so the order of classes and members, the indentation and number forms such
// as 0.0 are all fixed by this text. An empty list or map stays on one line, a filled one is
// spread over several.
const char* kFreshLocal = R"({
  "SaveDatas": {
    "StageSaveData": "{\n  \"StageComplite\": {},\n  \"CurrStage\": {},\n  \"StagesToReload\": {},\n  \"LevelsCount\": 0,\n  \"CurLevelNum\": 1,\n  \"StartLevelTime\": 0.0,\n  \"LevelGame\": 0,\n  \"IsFirstLevelFinish\": false,\n  \"completedRoomNum\": -1,\n  \"IsRandomLevels\": false,\n  \"LastLevel\": \"\"\n}",
    "MetaSaveData": "{\n  \"LastPlayedConteiner\": null,\n  \"LevelContainers\": []\n}",
    "RateUsSaveData": "{\n  \"IsRateUsAccept\": false\n}",
    "BonusLevelSaveData": "{\n  \"_time\": 0.0,\n  \"IsOfferActive\": false,\n  \"canShow\": true\n}",
    "PopupManagerSaveData": "{\n  \"PopupData\": {}\n}",
    "MergeSaveData": "{\n  \"SkinLevel\": [\n    0,\n    0,\n    0,\n    0,\n    1,\n    0,\n    0,\n    0,\n    0\n  ],\n  \"LevelMerge\": 1,\n  \"ProgressLevel\": 0.0\n}"
  }
})";

// Not among the registered classes, so that a lookup has something to miss.
struct NotRegisteredSaveData : BaseSaveData<NotRegisteredSaveData> {
    template <class V>
    void Members(V&) {}
};

class SaveManagerTest : public testing::Test {
protected:
    // GoogleTest calls this after the fixture's members are built. That works because saves reads
    // the store only in Initialize, which Start calls later.
    void SetUp() override {
        PlayerPrefs::Store().ResetToMemory();
        eng::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        eng::Log::SetStderrEnabled(true);
        PlayerPrefs::Store().ResetToMemory();
    }
    // Initializes a registry over the given stored groups (empty: key absent).
    void Start(const std::string& main, const std::string& local) {
        // An empty argument leaves the key absent, so a key that is present with empty text can't
        // be set up through this helper.
        if (!main.empty()) PlayerPrefs::SetString("SaveDatas", main);
        if (!local.empty()) PlayerPrefs::SetString("LocalSaveDatas", local);
        saves.Initialize();
    }
    // Declared before saves, so that it is already listening when the manager is built.
    eng::LogCapture log;
    SaveManager saves{GameSaveClasses()};
};

TEST_F(SaveManagerTest, FreshGameWritesNothingUntilASaveThenBothGroupsExactly) {
    Start("", "");
    // Nobody has asked for a save yet, so this tick must leave the store untouched.
    saves.Tick();
    EXPECT_FALSE(PlayerPrefs::HasKey("SaveDatas"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LocalSaveDatas"));

    saves.Save();
    saves.Tick();
    // One Save writes both groups in full, with objects that were never changed stored at their
    // defaults.
    EXPECT_EQ(PlayerPrefs::GetString("SaveDatas"), kFreshMain);
    EXPECT_EQ(PlayerPrefs::GetString("LocalSaveDatas"), kFreshLocal);
    EXPECT_EQ(log.Entries().size(), 0u);
}

TEST_F(SaveManagerTest, ChangedObjectsAreStoredExactlyAndLoadBack) {
    Start("", "");
    auto money = saves.GetSaveData<MoneySaveData>();
    money->SetSoftMoney(1234);
    auto skins = saves.GetSaveData<SkinsSaveData>();
    // Quotes are escaped once in the entry's text and again in the group, so each one ends up as
    // \\\" in the store.
    skins->SetPlayerSkins("Hand \"Gold\"");
    // The letters outside ASCII are stored as they are, while the single backslash becomes two in
    // the entry and four in the group.
    skins->PlayerTempGiftSkin = "Ёлка\\1";
    skins->OpenSkin("Default");
    skins->OpenSkin("Hand \"Gold\"");
    auto stage = saves.GetSaveData<StageSaveData>();
    stage->StageComplite[StageType::Common] = {"Room_1", "Room_2"};
    // A stage with an empty list keeps its key and is stored as [], which is different from a
    // stage that is absent.
    stage->StageComplite[StageType::Final] = {};
    stage->CurrStage[StageType::Common] = {"Room_2"};
    stage->SetStagesToReloadToCurrStage();
    stage->StartLevelTime = 12.5f;
    stage->LastLevel = "room\t2";
    auto popups = saves.GetSaveData<PopupManagerSaveData>();
    // Indexing creates the entry; the member left unset is stored with its default, false here and
    // 0 for the next popup.
    popups->PopupData["RateUs"].howMuchCompliteLevel = -2;
    popups->PopupData["WindowWin"].canShow = true;
    saves.GetSaveData<MergeSaveData>()->ProgressLevel = 0.1f;
    saves.Save();
    saves.Tick();

    EXPECT_EQ(PlayerPrefs::GetString("SaveDatas"), R"({
  "SaveDatas": {
    "MoneySaveData": "{\n  \"_softMoney\": 1234,\n  \"_hardMoney\": 0\n}",
    "SkinsSaveData": "{\n  \"_playerSkin\": \"Hand \\\"Gold\\\"\",\n  \"PlayerTempGiftSkin\": \"Ёлка\\\\1\",\n  \"_openSkins\": [\n    \"Default\",\n    \"Hand \\\"Gold\\\"\"\n  ]\n}"
  }
})");
    std::string local = PlayerPrefs::GetString("LocalSaveDatas");
    EXPECT_NE(
        local.find(
            R"("StageSaveData": "{\n  \"StageComplite\": {\n    \"Common\": [\n      \"Room_1\",\n      \"Room_2\"\n    ],\n    \"Final\": []\n  },\n  \"CurrStage\": {\n    \"Common\": [\n      \"Room_2\"\n    ]\n  },\n  \"StagesToReload\": {\n    \"Common\": [\n      \"Room_2\"\n    ]\n  },\n  \"LevelsCount\": 0,\n  \"CurLevelNum\": 1,\n  \"StartLevelTime\": 12.5,\n  \"LevelGame\": 0,\n  \"IsFirstLevelFinish\": false,\n  \"completedRoomNum\": -1,\n  \"IsRandomLevels\": false,\n  \"LastLevel\": \"room\\u00092\"\n}",)"),
        std::string::npos)
        << local;
    EXPECT_NE(
        local.find(
            R"("PopupManagerSaveData": "{\n  \"PopupData\": {\n    \"RateUs\": {\n      \"canShow\": false,\n      \"howMuchCompliteLevel\": -2\n    },\n    \"WindowWin\": {\n      \"canShow\": true,\n      \"howMuchCompliteLevel\": 0\n    }\n  }\n}",)"),
        std::string::npos)
        << local;
    // The pattern runs on to the end of the entry, so a longer form such as 0.10000000149 would
    // fail.
    EXPECT_NE(local.find(R"(\"ProgressLevel\": 0.1\n}")"), std::string::npos) << local;

    // A second registry over the same store reads the same objects back.
    SaveManager again{GameSaveClasses()};
    again.Initialize();
    EXPECT_EQ(again.GetSaveData<MoneySaveData>()->SoftMoney(), 1234);
    auto skins2 = again.GetSaveData<SkinsSaveData>();
    EXPECT_EQ(skins2->PlayerSkin(), "Hand \"Gold\"");
    // With a temporary gift skin set, PlayerSkins answers with that one, while PlayerSkin gives
    // the chosen skin.
    EXPECT_EQ(skins2->PlayerSkins(), "Ёлка\\1");
    EXPECT_EQ(skins2->OpenSkins(), (std::vector<std::string>{"Default", "Hand \"Gold\""}));
    auto stage2 = again.GetSaveData<StageSaveData>();
    EXPECT_EQ(stage2->StageComplite, stage->StageComplite);
    EXPECT_EQ(stage2->StagesToReload(), stage->CurrStage);
    EXPECT_EQ(stage2->LastLevel, "room\t2");
    EXPECT_EQ(again.GetSaveData<PopupManagerSaveData>()->PopupData.Find("RateUs")->howMuchCompliteLevel, -2);
    // Exact comparison is intended: the short text 0.1 has to read back as the same float.
    EXPECT_EQ(again.GetSaveData<MergeSaveData>()->ProgressLevel, 0.1f);
    again.Save();
    again.Tick();
    // Loading and saving without a change must reproduce the text exactly.
    EXPECT_EQ(PlayerPrefs::GetString("LocalSaveDatas"), local);
}

TEST_F(SaveManagerTest, StagesToReloadFollowsCurrStageOnlyUntilReloaded) {
    Start("", "");
    auto stage = saves.GetSaveData<StageSaveData>();
    stage->CurrStage[StageType::Common] = {"A", "B"};
    stage->SetStagesToReloadToCurrStage();
    // The erase comes after the assignment and still shows in StagesToReload, so at this point
    // both names refer to the same map, now holding only "B".
    stage->CurrStage[StageType::Common].erase(stage->CurrStage[StageType::Common].begin());
    EXPECT_EQ(stage->StagesToReload(), stage->CurrStage);
    saves.Save();
    saves.Tick();

    SaveManager again{GameSaveClasses()};
    again.Initialize();
    auto loaded = again.GetSaveData<StageSaveData>();
    // The two maps are stored as separate members, so after loading they are independent: clearing
    // one leaves "B" in the other.
    loaded->CurrStage[StageType::Common].clear();
    EXPECT_EQ(*loaded->StagesToReload().Find(StageType::Common), std::vector<std::string>{"B"});
}

// In the expected columns, 200 and 1 are the values of a fresh game; a row that shows them had
// nothing stored for that member or had its text refused.
struct LoadCase {
    const char* name;
    std::string main;
    std::string local;
    int softMoney;          // loaded MoneySaveData balance
    int curLevelNum;        // loaded StageSaveData CurLevelNum
    LogLevel level;         // level of the one expected warning or error (Info: none)
    std::string logPrefix;  // its start
    bool keptAside = false; // the main group's text is kept under "SaveDatas.unreadable"
};

// Printing the name alone also keeps the very long stored texts out of failure messages.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

// The entries go in as raw JSON, so a row can also supply a value that is not a text.
std::string Group(const std::string& entries) { return "{\"SaveDatas\": {" + entries + "}}"; }

// Nesting far deeper than any reader allows: printing it back used to overflow the stack.
const std::string kDeep = std::string(60000, '[') + std::string(60000, ']');

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SaveLoadCases : public SaveManagerTest, public testing::WithParamInterface<LoadCase> {};

// The damage is contained at the smallest readable level. A bad entry costs its own object: in
// EntryNotJson money falls back to 200 while the local group still yields level 4. A bad group
// puts all its objects at their defaults. Unknown keys give a warning and don't cause the text to
// be kept aside. The number 3000000000 is refused because it is above 2147483647. Deep nesting
// inside an entry's text fails that entry, but as a bare value it belongs to the group's own JSON
// and fails the whole group.
const LoadCase kLoadCases[] = {
    {"BothAbsent", "", "", 200, 1, LogLevel::Info, ""},
    {"MoneyWithoutMembersKeepsDefaults", Group(R"("MoneySaveData": "{}")"), "", 200, 1, LogLevel::Info, ""},
    {"StoredValues", Group(R"("MoneySaveData": "{\"_softMoney\": 7, \"_hardMoney\": 1, \"extra\": 3}")"),
     Group(R"("StageSaveData": "{\"CurLevelNum\": 9}")"), 7, 9, LogLevel::Info, ""},
    {"EntryNotJson", Group(R"("MoneySaveData": "not json", "SkinsSaveData": "{}")"),
     Group(R"("StageSaveData": "{\"CurLevelNum\": 4}")"), 200, 4, LogLevel::Error, "Save Exception ", true},
    {"EntryWrongValueType", Group(R"("MoneySaveData": "{\"_softMoney\": \"lots\"}")"), "", 200, 1,
     LogLevel::Error, "Save Exception ", true},
    {"EntryFractionForInteger", Group(R"("MoneySaveData": "{\"_softMoney\": 2.5}")"), "", 200, 1,
     LogLevel::Error, "Save Exception ", true},
    {"EntryOutOfRangeInteger", Group(R"("MoneySaveData": "{\"_softMoney\": 3000000000}")"), "", 200, 1,
     LogLevel::Error, "Save Exception ", true},
    {"EntryJsonNull", Group(R"("MoneySaveData": "null")"), "", 200, 1, LogLevel::Error, "Save Exception ",
     true},
    {"EntryJsonArray", Group(R"("MoneySaveData": "[1, 2]")"), "", 200, 1, LogLevel::Error, "Save Exception ",
     true},
    {"EntryEmptyText", Group(R"("MoneySaveData": "")"), "", 200, 1, LogLevel::Error,
     "String for loading is null or empty!!!", true},
    {"EntryNullValue", Group(R"("MoneySaveData": null)"), "", 200, 1, LogLevel::Error,
     "String for loading is null or empty!!!", true},
    {"EntryNotAText", Group(R"("MoneySaveData": {"_softMoney": 5})"), "", 200, 1, LogLevel::Error,
     "Save Exception ", true},
    {"UnknownKeyIsWarnedAndDropped", Group(R"("Ghost": "{}", "MoneySaveData": "{\"_softMoney\": 3}")"), "", 3,
     1, LogLevel::Warning, "Unknow key Ghost, value : {}"},
    {"LocalClassInMainGroupIsUnknownThere", Group(R"("StageSaveData": "{\"CurLevelNum\": 5}")"), "", 200, 1,
     LogLevel::Warning, "Unknow key StageSaveData"},
    {"GroupNotJson", "garbage", Group(R"("StageSaveData": "{\"CurLevelNum\": 2}")"), 200, 2, LogLevel::Error,
     "Save group SaveDatas is unreadable", true},
    {"GroupNotAnObject", "[]", "", 200, 1, LogLevel::Error, "Save group SaveDatas is unreadable", true},
    {"GroupSaveDatasNotAnObject", R"({"SaveDatas": ["x"]})", "", 200, 1, LogLevel::Error,
     "Save group SaveDatas is unreadable", true},
    {"GroupWithoutSaveDatas", R"({"Other": 1})", "", 200, 1, LogLevel::Info, ""},
    {"EntryNestedTooDeep", Group(R"("MoneySaveData": ")" + kDeep + "\""), "", 200, 1, LogLevel::Error,
     "Save Exception [json.exception.parse_error.101] parse error: nested deeper than 256 levels", true},
    {"EntryValueNestedTooDeep", Group(R"("MoneySaveData": )" + kDeep), "", 200, 1, LogLevel::Error,
     "Save group SaveDatas is unreadable", true},
    {"UnknownKeyNestedTooDeep", Group(R"("Ghost": )" + kDeep + R"(, "MoneySaveData": "{}")"), "", 200, 1,
     LogLevel::Error, "Save group SaveDatas is unreadable", true},
};

TEST_P(SaveLoadCases, Load) {
    const LoadCase& c = GetParam();
    Start(c.main, c.local);
    ASSERT_NE(saves.GetSaveData<MoneySaveData>(), nullptr);
    EXPECT_EQ(saves.GetSaveData<MoneySaveData>()->SoftMoney(), c.softMoney);
    EXPECT_EQ(saves.GetSaveData<StageSaveData>()->CurLevelNum, c.curLevelNum);
    // Info entries are left out, so a row's level and prefix describe the single warning or error
    // that remains.
    std::vector<eng::LogEntry> problems;
    for (const eng::LogEntry& e : log.Entries())
        if (e.level != LogLevel::Info) problems.push_back(e);
    if (c.level == LogLevel::Info) {
        EXPECT_EQ(problems.size(), 0u);
    } else {
        // Must be an ASSERT, since the next lines index the first element.
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0].level, c.level);
        // The message is cut on failure because some rows hold 120000 brackets.
        EXPECT_EQ(problems[0].text.rfind(c.logPrefix, 0), 0u) << problems[0].text.substr(0, 300);
    }
    // A main group not read whole is kept aside as it was stored; the local group was fine.
    EXPECT_EQ(PlayerPrefs::GetString("SaveDatas.unreadable"), c.keptAside ? c.main : "");
    EXPECT_FALSE(PlayerPrefs::HasKey("LocalSaveDatas.unreadable"));
    // Every object stays usable and the next write stores registered classes only, in order.
    saves.Save();
    saves.Tick();
    // The copy kept aside lives under its own key, so an unknown name may survive there but not in
    // the rewritten group.
    std::string main = PlayerPrefs::GetString("SaveDatas");
    EXPECT_EQ(main.find("Ghost"), std::string::npos);
    EXPECT_LT(main.find("MoneySaveData"), main.find("SkinsSaveData"));
}

INSTANTIATE_TEST_SUITE_P(SaveManager, SaveLoadCases, testing::ValuesIn(kLoadCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stored text can be arbitrarily long, so messages quote only its start: 200 characters and "..."
// for an unknown key, and a bounded quote in the read error.
TEST_F(SaveManagerTest, LongValuesAreQuotedShortInWarningsAndErrors) {
    std::string longText(5000, 'x');
    std::string longList = "[1";
    for (int i = 0; i < 1000; ++i)
        longList += ",1";
    longList += "]";
    Start(Group(R"("Ghost": ")" + longText + R"(", "Phantom": )" + longList +
                R"(, "MoneySaveData": "{\"_softMoney\": \")" + longText + R"(\"}")"),
          "");
    ASSERT_EQ(log.Count(LogLevel::Warning), 2);
    EXPECT_EQ(log.Entries()[0].text, "Unknow key Ghost, value : " + std::string(200, 'x') + "...");
    // This value is a list, not a text, and is quoted in compact JSON form, which is why it
    // matches the start of longList.
    EXPECT_EQ(log.Entries()[1].text, "Unknow key Phantom, value : " + longList.substr(0, 200) + "...");
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    // The two unknown keys are reported before the refused entry, which makes the error the third
    // entry.
    const std::string& error = log.Entries()[2].text;
    EXPECT_EQ(
        error.rfind("Save Exception Error reading '_softMoney': expected an integer, found string \"xxx", 0),
        0u)
        << error;
    EXPECT_LT(error.size(), 300u);
}

// Both groups are seeded in reverse order with empty objects. The result has to equal a fresh
// game, which shows the defaults and the order of registration at once.
TEST_F(SaveManagerTest, StoredOrderDoesNotChangeRegistrationOrder) {
    Start(Group(R"("SkinsSaveData": "{}", "MoneySaveData": "{}")"),
          Group(R"("MergeSaveData": "{}", "StageSaveData": "{}")"));
    saves.Save();
    saves.Tick();
    EXPECT_EQ(PlayerPrefs::GetString("SaveDatas"), kFreshMain);
    EXPECT_EQ(PlayerPrefs::GetString("LocalSaveDatas"), kFreshLocal);
}

TEST_F(SaveManagerTest, SavesInOneFrameWriteOnce) {
    Start("", "");
    saves.Save();
    saves.Save();
    saves.Tick();
    EXPECT_FALSE(saves.IsSavePending());
    // Wiping the store makes a second write visible: if the two requests had left one pending, the
    // next tick would bring the keys back.
    PlayerPrefs::DeleteAll();
    saves.Tick();
    EXPECT_FALSE(PlayerPrefs::HasKey("SaveDatas"));
    EXPECT_FALSE(PlayerPrefs::HasKey("LocalSaveDatas"));
}

TEST_F(SaveManagerTest, GetSaveDataSearchesBothGroupsAndReportsUnregisteredClasses) {
    Start("", "");
    auto stage = saves.GetSaveData<StageSaveData>();
    ASSERT_NE(stage, nullptr);
    // Compares pointers, so the same object has to come back from both calls.
    EXPECT_EQ(stage, saves.GetSaveData<StageSaveData>()); // the live object, not a copy
    // An unregistered class gives a null pointer and a logged error, not an exception, so callers
    // have to be ready for null.
    EXPECT_EQ(saves.GetSaveData<NotRegisteredSaveData>(), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "SaveData type NotRegisteredSaveData isn't registered"));
}

TEST_F(SaveManagerTest, LargeGroupsAreWarnedInUtf16KilobytesButStored) {
    Start("", "");
    auto skins = saves.GetSaveData<SkinsSaveData>();
    // 300000 two-byte UTF-8 characters are 300000 UTF-16 units: 586 KiB, a warning (bytes would say error).
    std::string wide;
    for (int i = 0; i < 300000; ++i)
        wide += "é";
    skins->OpenSkin(wide);
    saves.Save();
    saves.Tick();
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    // 300000 units of 2 bytes are 585.9 KiB, and the rest of the group's text lifts the size just
    // over 586.
    EXPECT_EQ(log.Entries()[0].text.rfind("SaveData have size 586.", 0), 0u) << log.Entries()[0].text;
    // Cleared so that the first entry below comes from the second save.
    log.Clear();
    // The wide skin stays in the list, so the group now has about 700000 units, roughly 1367 KiB,
    // which is past the limit that the message names.
    skins->OpenSkin(std::string(400000, 'x'));
    saves.Save();
    saves.Tick();
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_NE(log.Entries()[0].text.find("!!! IOS have limits total 1Mb for iCloud"), std::string::npos);
    // The size check only reports: even above the limit the text is written whole.
    EXPECT_NE(PlayerPrefs::GetString("SaveDatas").find(std::string(400000, 'x')), std::string::npos);
}

// Loading rules of the member reader, on a record made for them.
struct RulesRecord : BaseSaveData<RulesRecord> {
    // The three members start non-empty, because otherwise appending, replacing and merging would
    // give the same result.
    std::vector<std::string> list{"ctor"};
    std::vector<int> array{1, 2, 3};
    StageIdMap map{{StageType::Common, {"c"}}, {StageType::Loading, {"l"}}};
    template <class V>
    void Members(V& v) {
        // Both members are vectors, so the visitor call alone sets the rule: Field adds the stored
        // items after the existing ones, Array drops what was there first.
        v.Field("list", list);
        v.Array("array", array);
        v.Field("map", map);
    }
};

TEST(SaveDataLoad, ListsAppendArraysReplaceMapsSetKeyByKey) {
    RulesRecord base;
    auto loaded = std::dynamic_pointer_cast<RulesRecord>(base.Load(
        R"({"list": ["stored"], "array": [9], "map": {"Final": ["f"], "Common": ["c2"], "2": []}})"));
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->list, (std::vector<std::string>{"ctor", "stored"}));
    EXPECT_EQ(loaded->array, std::vector<int>{9});
    // Common is present in both and takes the stored list, without keeping "c". The key "2" is
    // read as the number of a stage type and lands on Loading, whose "l" gives way to an empty
    // list. Final is new.
    StageIdMap expected{{StageType::Common, {"c2"}}, {StageType::Loading, {}}, {StageType::Final, {"f"}}};
    EXPECT_EQ(loaded->map, expected);
}

TEST(SaveDataLoad, UnreadableTextLeavesTheObjectAsItIs) {
    eng::LogCapture log;
    eng::Log::SetStderrEnabled(false);
    auto money = std::make_shared<MoneySaveData>();
    money->SetSoftMoney(5);
    // A refused text hands back the very object it was called on, which is how a caller can tell
    // failure from success.
    EXPECT_EQ(money->Load(R"({"_softMoney": [1]})"), money);
    auto fresh = std::dynamic_pointer_cast<MoneySaveData>(money->Load(R"({"map": {"Nope": []}})"));
    ASSERT_NE(fresh, money) << "unknown members are ignored";
    // A successful load starts from a new object with default values, so the 5 set above is not
    // carried over.
    EXPECT_EQ(fresh->SoftMoney(), 200);
    auto rules = std::make_shared<RulesRecord>();
    // Here map is a known member and "Nope" names no stage type, so the text that was harmless for
    // money is refused.
    EXPECT_EQ(rules->Load(R"({"map": {"Nope": []}})"), rules);
    EXPECT_EQ(money->SoftMoney(), 5);
    eng::Log::SetStderrEnabled(true);
    // One error for each refused text; ignoring an unknown member logs none.
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
}

} // namespace
