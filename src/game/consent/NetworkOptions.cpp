/*
 * Carries command-line network settings into the running game in three steps that must keep their
 * order: Add binds the options to members, Check validates them once the command line is parsed,
 * and Apply hands them to the endpoints, the application and the HTTP client. An option that was
 * not given stays empty, passes every check and leaves the matching setting untouched.
 */
#include "game/consent/NetworkOptions.h"

#include <CLI/CLI.hpp>

#include "engine/platform/Application.h"
#include "engine/platform/HttpClient.h"
#include "game/consent/ConsentEndpoints.h"

namespace game {

namespace {

bool CheckHost(const std::optional<std::string>& host, const char* option, std::string& error) {
    if (!host || eng::HttpClient::IsHostAndPort(*host)) return true;
    error = std::string(option) + " '" + *host +
            "' is not a host name or IP address with an optional port (no scheme, path or user)";
    return false;
}

bool CheckChoice(const std::optional<std::string>& value, const char* option, const char* yes, const char* no,
                 std::string& error) {
    if (!value || *value == yes || *value == no) return true;
    error = std::string(option) + " must be " + yes + " or " + no + ", not '" + *value + "'";
    return false;
}

} // namespace

void NetworkOptions::Add(CLI::App& app) {
    // The parser writes into these members later, so this object must outlive the parsing.
    app.add_option("--config-host", _configHost, "Host[:port] of the remote consent configuration");
    app.add_option("--geoip-host", _geoIpHost, "Host[:port] of the region lookup");
    app.add_option("--ca-file", _caFile, "Trust the certificates of this PEM file beside the system's");
    app.add_option("--network", _network, "online|offline: the network reachability the game sees");
    app.add_option("--development-build", _developmentBuild, "yes|no: run as a development build or not");
}

// Stops at the first bad option, so error describes just that one.
bool NetworkOptions::Check(std::string& error) {
    if (!CheckHost(_configHost, "--config-host", error) || !CheckHost(_geoIpHost, "--geoip-host", error))
        return false;
    if (!CheckChoice(_network, "--network", "online", "offline", error) ||
        !CheckChoice(_developmentBuild, "--development-build", "yes", "no", error))
        return false;
    // Besides validating, this loads the file into _caPem, which Apply relies on; Apply does not
    // read the file itself.
    return !_caFile || eng::HttpClient::ReadCaFile(*_caFile, _caPem, error);
}

void NetworkOptions::Apply(eng::World& world) const {
    if (_configHost) ConsentEndpoints::SetConfigHost(*_configHost);
    if (_geoIpHost) ConsentEndpoints::SetGeoIpHost(*_geoIpHost);
    // Online is reported to the game as a local network connection.
    if (_network)
        eng::Application::SetInternetReachabilityOverride(
            *_network == "online" ? eng::NetworkReachability::ReachableViaLocalAreaNetwork
                                  : eng::NetworkReachability::NotReachable);
    if (_developmentBuild) eng::Application::SetDevelopmentBuild(*_developmentBuild == "yes");
    // Check has already accepted this PEM text, so a refusal here points to a programming mistake
    // rather than bad user input, hence the exception.
    if (std::string error; _caFile && !eng::HttpClient::Of(world).TrustCaPem(_caPem, error))
        throw std::logic_error("the CA file was checked before: " + error);
}

} // namespace game
