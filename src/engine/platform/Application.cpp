/*
 * Keeps the application's process-wide state in one struct and answers the static calls from it,
 * asking the system only for links, locale, system name and network interfaces. Most setters just
 * store a value, while the focus setter also raises an event on a real change. Quitting is handed
 * to the current world. A link is checked, then recorded, and reaches SDL only outside headless
 * mode.
 */
#include "engine/platform/Application.h"

#include <SDL.h>
#include <cctype>
#include <cstdlib>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>
#include <sys/utsname.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace eng {
namespace {

struct AppState {
    bool focused = true;
    bool keyboardVisible = false;
    std::vector<std::string> openedUrls;
    std::optional<NetworkReachability> reachabilityOverride;
#ifdef NDEBUG
    bool development = false;
#else
    bool development = true;
#endif
    bool headless = true;
};

// Built on the first call, so static initialisers in other source files can use it at any point.
AppState& S() {
    static AppState s;
    return s;
}

// A scheme first means the link can never be read as an option of the program that opens it.
bool IsSafeUrl(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return false;
    if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        char c = url[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
    return true;
}

} // namespace

bool Application::IsFocused() { return S().focused; }

void Application::SetFocused(bool focused) {
    // Repeated reports of the same state raise nothing. The new value is stored before the event,
    // so handlers that call IsFocused already see it.
    if (S().focused == focused) return;
    S().focused = focused;
    OnFocusChanged.Raise(focused);
}

bool Application::IsKeyboardVisible() { return S().keyboardVisible; }
void Application::SetKeyboardVisible(bool visible) { S().keyboardVisible = visible; }

void Application::Quit(int exitCode) {
    // Without a current world the request is dropped.
    if (World* w = World::Current()) w->RequestQuit(exitCode);
}

bool Application::OpenURL(const std::string& url) {
    if (!IsSafeUrl(url)) {
        Log::Error("OpenURL refused a link that is not a plain URL");
        return false;
    }
    // Recorded before the browser is tried, so a link that SDL then fails to open is still listed.
    S().openedUrls.push_back(url);
    if (S().headless) return true;
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(std::string("OpenURL: ") + SDL_GetError());
        return false;
    }
    return true;
}

const std::vector<std::string>& Application::OpenedUrls() { return S().openedUrls; }

DeviceLocaleInfo Application::ParseLocale(const std::string& posixName) {
    // "pt_BR.UTF-8@euro" is cut to "pt_BR"; a name with neither mark is kept whole.
    std::string name = posixName.substr(0, posixName.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX") return {};
    DeviceLocaleInfo out;
    size_t sep = name.find_first_of("_-");
    out.language = name.substr(0, sep);
    if (sep != std::string::npos) out.country = name.substr(sep + 1);
    for (char& c : out.language)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : out.country)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

DeviceLocaleInfo Application::DeviceLocale() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        // An empty variable counts as unset and the next one is tried, but a set "C" ends the
        // search with an empty locale.
        if (v && *v) return ParseLocale(v);
    }
    return {};
}

std::string Application::OperatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

NetworkReachability Application::InternetReachability() {
    if (S().reachabilityOverride) return *S().reachabilityOverride;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a && !up; a = a->ifa_next) {
        // getifaddrs gives one entry per address, and the address may be null.
        if (!a->ifa_addr || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (!(a->ifa_flags & IFF_UP) || !(a->ifa_flags & IFF_RUNNING)) continue;
        int family = a->ifa_addr->sa_family;
        // Link-layer entries have another family, so an interface without an IP address does not
        // count.
        up = family == AF_INET || family == AF_INET6;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

void Application::SetInternetReachabilityOverride(std::optional<NetworkReachability> value) {
    S().reachabilityOverride = value;
}

bool Application::IsDevelopmentBuild() { return S().development; }
void Application::SetDevelopmentBuild(bool development) { S().development = development; }
bool Application::IsHeadless() { return S().headless; }
void Application::SetHeadless(bool headless) { S().headless = headless; }

void Application::Reset() {
    bool headless = S().headless;
    // This also returns the development flag to the build's default; only the headless flag is
    // carried over.
    S() = AppState{};
    S().headless = headless;
    targetFrameRate = 60;
    sleepTimeout = SleepTimeout::SystemSetting;
    OnFocusChanged.Clear();
}

} // namespace eng
