#pragma once
// The running application: frame pacing, focus, quitting, opening links, the
// device's locale and network, and the build flavour. The window (or the
// headless runner) keeps the state current; tests may set it directly.

#include <optional>
#include <string>
#include <vector>

#include "engine/event/Event.h"

namespace eng {

// Values of Application::sleepTimeout.
struct SleepTimeout {
    static constexpr int NeverSleep = -1;    // the screen never dims while the game runs
    static constexpr int SystemSetting = -2; // the desktop's own screen saver rules
};

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

// A device locale split into its parts ("de_DE.UTF-8" gives "de" and "DE").
struct DeviceLocaleInfo {
    std::string language; // lower case; empty when the device names none
    std::string country;  // upper case; empty when the locale has no country
};

class Application {
public:
    // Frame pacing (read by the windowed runner every frame)
    // Frames per second the real clock is capped at; 0 or less: uncapped, synchronised to the display.
    static inline int targetFrameRate = 60;
    // Seconds of inactivity before the screen may dim, or a SleepTimeout value.
    static inline int sleepTimeout = SleepTimeout::SystemSetting;

    // Focus
    static bool IsFocused();
    // Records a focus change and raises OnFocusChanged when it is one (window events, tests).
    static void SetFocused(bool focused);
    // Raised with the new focus state whenever the application gains or loses focus.
    static inline Event<bool> OnFocusChanged;
    // Whether an on-screen keyboard covers part of the screen (never on the desktop).
    static bool IsKeyboardVisible();
    static void SetKeyboardVisible(bool visible);

    // Quitting
    // Asks the current world to stop at the end of this frame.
    static void Quit(int exitCode = 0);

    // Links
    // Opens a link in the desktop's browser (only recorded when headless). Refused, with an
    // error logged, unless it starts with a URL scheme and holds no spaces or control characters.
    static bool OpenURL(const std::string& url);
    // Every link accepted by OpenURL so far, in order.
    static const std::vector<std::string>& OpenedUrls();

    // Device
    // The locale of the user's environment (LC_ALL, else LC_MESSAGES, else LANG).
    static DeviceLocaleInfo DeviceLocale();
    // Splits a POSIX locale name ("pt_BR.UTF-8@euro"); "C", "POSIX" and "" name no language.
    static DeviceLocaleInfo ParseLocale(const std::string& posixName);
    // Operating system name and version ("Linux 6.1.0-18-amd64").
    static std::string OperatingSystem();
    // Whether the network is up: any interface other than loopback that is running with an address.
    static NetworkReachability InternetReachability();
    // Fixes the answer of InternetReachability (tests); nullopt asks the system again.
    static void SetInternetReachabilityOverride(std::optional<NetworkReachability> value);

    // Build and mode
    // True in builds without NDEBUG unless set otherwise.
    static bool IsDevelopmentBuild();
    static void SetDevelopmentBuild(bool development);
    // True while no window is open (tests, --headless).
    static bool IsHeadless();
    static void SetHeadless(bool headless);

    // Forgets focus, keyboard, links, overrides and pacing settings (tests).
    static void Reset();
};

} // namespace eng
