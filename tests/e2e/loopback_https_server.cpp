// The loopback HTTPS server as a program for end-to-end runs of the game:
//   loopback_https_server --ca-out FILE [--other-ca] [--seconds N] [--country CODE]
// Writes the CA to trust to FILE, prints "port <N>" on its first line, answers
// "/zrtconfig" with a valid consent configuration and "/mycountry" with the
// country, and stops by itself after N seconds (default 60).

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "support/LoopbackHttpsServer.h"

int main(int argc, char** argv) {
    std::string caOut, country = "DE";
    double seconds = 60;
    bool otherCa = false;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--other-ca")
            otherCa = true;
        else if (arg == "--ca-out" && i + 1 < argc)
            caOut = argv[++i];
        else if (arg == "--seconds" && i + 1 < argc)
            seconds = std::stod(argv[++i]);
        else if (arg == "--country" && i + 1 < argc)
            country = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s --ca-out FILE [--other-ca] [--seconds N] [--country CODE]\n",
                         argv[0]);
            return 2;
        }
    }
    if (caOut.empty()) {
        std::fprintf(stderr, "%s: --ca-out FILE is needed\n", argv[0]);
        return 2;
    }
    using Server = eng::test::LoopbackHttpsServer;
    Server server(otherCa ? Server::Signer::OtherCa : Server::Signer::TrustedCa);
    server.Answer("/zrtconfig",
                  {200, R"({"schemaVersion": 1, "termsPrivacyVersion": 2,)"
                        R"( "gdpr": {"mode": "include", "countries": ["de", "fr"]},)"
                        R"( "gdprNoWindowAfterRevoke": {"mode": "none"}, "gdprRevoke": {"mode": "all"},)"
                        R"( "cmp": {"mode": "exclude", "countries": ["us"]}, "att": {"mode": "all"},)"
                        R"( "timeouts": {"configSeconds": 5, "geoIpSeconds": 5}})"});
    server.Answer("/mycountry", {200, R"({"country_code": ")" + country + R"("})"});
    std::ofstream(caOut) << server.CaPem();
    std::printf("port %d\n", server.Port());
    std::fflush(stdout);
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    return 0;
}
