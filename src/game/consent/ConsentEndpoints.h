#pragma once
// Where the consent flow asks for its remote configuration and the player's
// region. The hosts are build settings (empty by default: nothing is asked,
// and each lookup fails with "no host configured"); the command line may
// override them for a run.

#include <string>
#include <string_view>

namespace game {

class ConsentEndpoints {
public:
    static constexpr std::string_view ConfigPath = "/zrtconfig";
    static constexpr std::string_view GeoIpPath = "/mycountry";

    // Hosts (a name or IP address with an optional port)
    static const std::string& ConfigHost();
    static void SetConfigHost(std::string host);
    static const std::string& GeoIpHost();
    static void SetGeoIpHost(std::string host);
    // Back to the build settings (tests).
    static void Reset();

    // URLs
    static std::string ConfigUrl() { return "https://" + ConfigHost() + std::string(ConfigPath); }
    static std::string GeoIpUrl() { return "https://" + GeoIpHost() + std::string(GeoIpPath); }
};

} // namespace game
