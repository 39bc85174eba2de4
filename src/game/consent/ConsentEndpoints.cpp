/*
 * Keeps both hosts in one process-wide object that starts from the build macros; the setters
 * replace a host and Reset restores the macro values.
 */
#include "game/consent/ConsentEndpoints.h"

#ifndef TWOHANDS_CONFIG_HOST
#define TWOHANDS_CONFIG_HOST ""
#endif
#ifndef TWOHANDS_GEOIP_HOST
#define TWOHANDS_GEOIP_HOST ""
#endif

namespace game {

namespace {

struct Hosts {
    std::string config = TWOHANDS_CONFIG_HOST;
    std::string geoIp = TWOHANDS_GEOIP_HOST;
};

Hosts& H() {
    static Hosts hosts;
    return hosts;
}

} // namespace

// Returns the stored string itself, so a kept reference shows later changes by SetConfigHost or
// Reset.
const std::string& ConsentEndpoints::ConfigHost() { return H().config; }
void ConsentEndpoints::SetConfigHost(std::string host) { H().config = std::move(host); }
const std::string& ConsentEndpoints::GeoIpHost() { return H().geoIp; }
void ConsentEndpoints::SetGeoIpHost(std::string host) { H().geoIp = std::move(host); }
void ConsentEndpoints::Reset() { H() = Hosts{}; }

} // namespace game
