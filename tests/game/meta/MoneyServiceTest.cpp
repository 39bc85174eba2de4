/*
 * Runs one money operation per table row against a service fed from an in-memory preference store,
 * then checks what it returned and what it left behind. Each row's starting balance is written as
 * stored JSON, loaded by the save manager and read through the money service, so the stored field
 * name is exercised too. Listeners are attached after both are initialized and build a short text
 * that records events and whether a save was already pending. A separate test covers the balances
 * of a new game.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/SaveManager.h"
#include "game/meta/MoneyService.h"

using namespace game;
using eng::LogLevel;

namespace {

struct MoneyCase {
    const char* name;
    int start;                             // the stored balance
    std::function<bool(MoneyService&)> op; // returns the operation's result (true for void ones)
    bool result;
    int balance;
    // The "s" pins the order of event and save: spending 200 of 200 gives "s200>0 " because the
    // save is pending when the listener runs, while adding 50 gives "200>250 " because the save is
    // asked for afterwards.
    const char*
        events; // "old>new" per change event; "!" per not-enough event; "s" marks a save already asked for
    bool saveAsked;
    const char* error; // error line, or "" for none
};

// GoogleTest finds this by argument type and prints the case name in failures instead of the raw
// bytes of the struct.
void PrintTo(const MoneyCase& c, std::ostream* os) { *os << c.name; }

// Void operations yield true through the comma operator, so result says something only for the
// spend and enough rows. Near the top, INT_MAX - 10 is 2147483637: adding 10 lands exactly on the
// limit, while adding 20 would overflow, so the balance stays but the event and the save still
// happen.
const MoneyCase kCases[] = {
    {"AddRaisesThenSaves", 200, [](MoneyService& m) { return m.AddSoftMoney(50), true; }, true, 250,
     "200>250 ", true, ""},
    {"AddZeroStillRaisesAndSaves", 200, [](MoneyService& m) { return m.AddSoftMoney(0), true; }, true, 200,
     "200>200 ", true, ""},
    {"AddNegativeIsRefused", 200, [](MoneyService& m) { return m.AddSoftMoney(-5), true; }, true, 200, "",
     false, "Cant add negative value"},
    {"AddPastTheLargestBalanceKeepsIt", INT_MAX - 10,
     [](MoneyService& m) { return m.AddSoftMoney(20), true; }, true, INT_MAX - 10, "2147483637>2147483637 ",
     true, ""},
    {"AddUpToTheLargestBalance", INT_MAX - 10, [](MoneyService& m) { return m.AddSoftMoney(10), true; }, true,
     INT_MAX, "2147483637>2147483647 ", true, ""},
    {"AddToAStoredNegativeBalance", -5, [](MoneyService& m) { return m.AddSoftMoney(10), true; }, true, 5,
     "-5>5 ", true, ""},
    {"SpendSavesThenRaises", 200, [](MoneyService& m) { return m.TrySpendSoftMoney(200); }, true, 0,
     "s200>0 ", true, ""},
    {"SpendOneMoreThanTheBalanceIsRefused", 200, [](MoneyService& m) { return m.TrySpendSoftMoney(201); },
     false, 200, "", false, ""},
    {"SpendNegativeAddsNothing", 200, [](MoneyService& m) { return m.TrySpendSoftMoney(-50); }, false, 200,
     "", false, "Cant spend negative value"},
    {"SpendAMissingPriceIsNoFreePurchase", 200, [](MoneyService& m) { return m.TrySpendSoftMoney(INT_MIN); },
     false, 200, "", false, "Cant spend negative value"},
    {"SetReplacesTheBalance", 200, [](MoneyService& m) { return m.SetSoftMoney(5), true; }, true, 5, "200>5 ",
     true, ""},
    {"SetNegativeKeepsTheBalanceButRaises", 200, [](MoneyService& m) { return m.SetSoftMoney(-1), true; },
     true, 200, "200>200 ", true, ""},
    {"NotEnoughRaisesItsEvent", 9, [](MoneyService& m) { return m.IsEnoughSoftMoney(10); }, false, 9, "! ",
     false, ""},
    {"EnoughRaisesNothing", 10, [](MoneyService& m) { return m.IsEnoughSoftMoney(10); }, true, 10, "", false,
     ""},
};

class MoneyCases : public testing::TestWithParam<MoneyCase> {};

TEST_P(MoneyCases, Operation) {
    const MoneyCase& c = GetParam();
    // The store is shared by the whole process, so what an earlier case saved must go first.
    eng::PlayerPrefs::Store().ResetToMemory();
    eng::Log::SetStderrEnabled(false);
    eng::LogCapture log;
    // The inner save object is itself a string within the outer JSON, hence its escaped quotes.
    eng::PlayerPrefs::SetString(SaveManager::SaveDatasKey,
                                R"({"SaveDatas": {"MoneySaveData": "{\"_softMoney\": )" +
                                    std::to_string(c.start) + R"(}"}})");
    SaveManager saves{GameSaveClasses()};
    saves.Initialize();
    MoneyService money(&saves);
    money.Initialize();
    std::string events;
    money.OnChangedCoinsEvent.Subscribe([&](int oldValue, int newValue) {
        events += (saves.IsSavePending() ? "s" : "") + std::to_string(oldValue) + ">" +
                  std::to_string(newValue) + " ";
    });
    money.IsNotEnoughCoinsEvent.Subscribe([&] { events += "! "; });

    EXPECT_EQ(c.op(money), c.result);
    EXPECT_EQ(money.SoftMoney(), c.balance);
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(saves.IsSavePending(), c.saveAsked);
    // An empty expectation means that no error at all may be logged, setup included.
    if (*c.error)
        EXPECT_TRUE(log.Has(LogLevel::Error, c.error));
    else
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
    eng::Log::SetStderrEnabled(true);
}

// The row name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(MoneyService, MoneyCases, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The store is emptied and nothing is seeded, so 200 and 0 are defaults, not loaded values.
TEST(MoneyService, NewGameHas200CoinsAndHardMoneyIsStoredUnused) {
    eng::PlayerPrefs::Store().ResetToMemory();
    SaveManager saves{GameSaveClasses()};
    saves.Initialize();
    MoneyService money(&saves);
    // Usable before Initialize too: the balance getter fetches the save object.
    EXPECT_EQ(money.SoftMoney(), 200);
    EXPECT_EQ(money.HardMoney(), 0);
}

} // namespace
