// Fuzzes the persisted consent state over arbitrary preference values and
// sequences of answers, checking that what was written reads back.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/consent/UserConsentContext.h"

using eng::PlayerPrefs;
using game::GdprConsentState;
using game::UserConsentContext;

namespace {

// Times the system clock can hold, in seconds around 1970 (about 1685 to 2255).
constexpr int64_t kClockRange = 9'000'000'000LL;

// These must be the names the context itself reads; a key it ignores would make the raw writes
// below test nothing.
const char* const kKeys[] = {"zrt_gdpr_state", "cons", "constpver", "consatt", "conscmp", "consver"};

// A trap stops the process in every build type, so the fuzzer keeps the input, whereas assert
// vanishes under NDEBUG.
void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Stores an arbitrary value of an arbitrary kind under one of the consent keys.
void PutAnything(FuzzedDataProvider& in) {
    const char* key = kKeys[in.ConsumeIntegralInRange<size_t>(0, std::size(kKeys) - 1)];
    switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0:
        PlayerPrefs::SetInt(key, in.ConsumeIntegral<int>());
        break;
    case 1:
        PlayerPrefs::SetFloat(key, in.ConsumeFloatingPoint<float>());
        break;
    case 2:
        PlayerPrefs::SetString(key, in.ConsumeRandomLengthString(40));
        break;
    default:
        PlayerPrefs::DeleteKey(key);
        break;
    }
}

void CheckReads(UserConsentContext& context) {
    int state = int(context.GdprState());
    // Whatever kind of value is stored, the state has to come out as 0 to 3, with consent for 1
    // and 2 only. The last three reads merely have to return.
    Check(state >= 0 && state <= 3);
    Check(context.GdprConsent() == (state == 1 || state == 2));
    context.GdprAcceptedVersion();
    context.AttEverAnswered();
    context.CmpEverShown();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (eng::Log::SetStderrEnabled(false), true);
    (void)quiet;
    FuzzedDataProvider in(data, size);
    // The store outlives a run, so without this a failure could depend on earlier inputs and would
    // not replay from its own.
    PlayerPrefs::Store().ResetToMemory();

    for (int n = in.ConsumeIntegralInRange(0, 10); n > 0; --n)
        PutAnything(in);
    auto now = std::chrono::system_clock::time_point(
        std::chrono::seconds(in.ConsumeIntegralInRange<int64_t>(-kClockRange, kClockRange)));
    // The clock captures `now` by reference, so moving it in the loop changes the time the context
    // sees.
    UserConsentContext context(game::VersionNumber(7, 0, 0), [&] { return now; });
    bool lastRaised = false, raisedAny = false;
    context.GdprConsentChanged.Subscribe([&](bool consent) {
        Check(consent == context.GdprConsent()); // written before it is raised
        lastRaised = consent;
        raisedAny = true;
    });
    CheckReads(context);

    while (in.remaining_bytes() > 0) {
        // Read afresh on each pass, because a raw write in the pass before may have changed
        // consent without an event.
        bool before = context.GdprConsent();
        raisedAny = false;
        switch (in.ConsumeIntegralInRange(0, 7)) {
        case 0: {
            int version = in.ConsumeIntegral<int>();
            context.SetGdprGranted(version);
            Check(context.GdprState() == GdprConsentState::Granted && PlayerPrefs::GetInt("cons") == 1);
            // Zero and negative versions are accepted as input, but their read-back is not
            // checked.
            if (version > 0) Check(context.GdprAcceptedVersion() == version);
            break;
        }
        case 1:
            context.SetGdprAutoGranted(in.ConsumeIntegral<int>());
            Check(context.GdprState() == GdprConsentState::AutoGranted);
            break;
        case 2:
            context.SetGdprRevoked();
            Check(context.GdprState() == GdprConsentState::Revoked && !PlayerPrefs::HasKey("cons"));
            break;
        case 3:
            context.SetGdprConsent(in.ConsumeBool());
            break;
        case 4:
            context.SetCmpAnswered();
            Check(context.CmpEverShown());
            break;
        case 5:
            context.ResetCmpAnswered();
            Check(!context.CmpEverShown());
            break;
        case 6:
            PutAnything(in);
            continue; // a raw write raises nothing
        default: {
            auto step = std::chrono::seconds(in.ConsumeIntegralInRange<int64_t>(-100'000'000, 100'000'000));
            // The sum is tested in whole seconds before `now` moves, since the clock's finer ticks
            // could overflow: 8,950,000,000 + 100,000,000 passes the limit, so that step is
            // dropped.
            auto moved = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()) + step;
            if (moved.count() > -kClockRange && moved.count() < kClockRange) now += step;
            break;
        }
        }
        bool after = context.GdprConsent();
        // The event must come exactly when consent flips: going from Granted to AutoGranted
        // changes the state but not the consent, so it must raise nothing.
        Check(raisedAny == (before != after));
        if (raisedAny) Check(lastRaised == after);
        CheckReads(context);
    }
    return 0;
}
