// The loopback HTTPS server as a program for end-to-end runs of the game:
//   loopback_https_server --ca-out FILE [--other-ca] [--seconds N] [--country CODE] [--config FILE]
// Writes the CA to trust to FILE, prints "port <N>" on its first line, answers
// "/zrtconfig" with a valid consent configuration (or the text of the --config
// file) and "/mycountry" with the country, counts each request on a line
// "request <path>", and stops by itself after N seconds (default 60).

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "support/LoopbackHttpsServer.h"

int main(int argc, char** argv) {
    std::string caOut, configFile, country = "DE";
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
        else if (arg == "--config" && i + 1 < argc)
            configFile = argv[++i];
        else {
            std::fprintf(
                stderr,
                "usage: %s --ca-out FILE [--other-ca] [--seconds N] [--country CODE] [--config FILE]\n",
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
    std::string config = R"({"schemaVersion": 1, "termsPrivacyVersion": 2,)"
                         R"( "gdpr": {"mode": "include", "countries": ["de", "fr"]},)"
                         R"( "gdprNoWindowAfterRevoke": {"mode": "none"}, "gdprRevoke": {"mode": "all"},)"
                         R"( "cmp": {"mode": "exclude", "countries": ["us"]}, "att": {"mode": "all"},)"
                         R"( "timeouts": {"configSeconds": 5, "geoIpSeconds": 5}})";
    if (!configFile.empty()) {
        std::ifstream in(configFile, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "%s: cannot read %s\n", argv[0], configFile.c_str());
            return 2;
        }
        config.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    server.Answer("/zrtconfig", {200, config});
    server.Answer("/mycountry", {200, R"({"country_code": ")" + country + R"("})"});
    std::ofstream(caOut) << server.CaPem();
    std::printf("port %d\n", server.Port());
    std::fflush(stdout);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int counted[2] = {0, 0};
    const char* paths[2] = {"/zrtconfig", "/mycountry"};
    while (std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        for (int p = 0; p < 2; ++p)
            for (int hits = server.Hits(paths[p]); counted[p] < hits; ++counted[p])
                std::printf("request %s\n", paths[p]);
        std::fflush(stdout);
    }
    return 0;
}
