#pragma once
// The command-line options of the network and the build flavour:
//   --config-host H, --geoip-host H   hosts of the consent configuration and the region lookup
//                                     (a name or IP address with an optional port, nothing else)
//   --ca-file F                       one more trusted authority (PEM), beside the system's
//   --network online|offline          fixes the reachability the game sees
//   --development-build yes|no        fixes the development-build flag
// A bad value is refused after parsing, so the program can exit 1 with the message.

#include <optional>
#include <string>

namespace CLI {
class App;
}
namespace eng {
class World;
}

namespace game {

class NetworkOptions {
public:
    // Adds the options to the command line.
    void Add(CLI::App& app);
    // After parsing: false, with `error` set, when a value is refused (the CA file is read here).
    bool Check(std::string& error);
    // Applies the options given, to the process and to the world's HTTP client.
    void Apply(eng::World& world) const;

private:
    std::optional<std::string> _configHost;
    std::optional<std::string> _geoIpHost;
    std::optional<std::string> _caFile;
    std::optional<std::string> _network;
    std::optional<std::string> _developmentBuild;
    std::string _caPem;
};

} // namespace game
