// The consent flow's network costs on the main thread:
// - the HTTP pump per frame with both consent requests in flight (connected, waiting for the answer),
//   as a share of the 16.67 ms frame; also the longest single pump while the two connections are set up;
// - reading a 2 KB configuration with TryParse beside a plain parse of the same text by the JSON library.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "engine/platform/HttpClient.h"
#include "game/consent/ZrtConfig.h"
#include "game/consent/ZrtConfigLoader.h"
#include "support/LoopbackHttpsServer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

void BM_HttpPump_TwoRequestsInFlight(benchmark::State& state) {
    eng::test::LoopbackHttpsServer server;
    server.Answer("/zrtconfig", {200, "{}", 600.0});
    server.Answer("/mycountry", {200, "{}", 600.0});
    eng::HttpClient client;
    std::string error;
    client.TrustCaPem(server.CaPem(), error);
    auto config = client.Get("https://" + server.Host() + "/zrtconfig", 60);
    auto region = client.Get("https://" + server.Host() + "/mycountry", 60);

    // Connect, shake hands and send both, as the frames after sending do.
    double longestSetupPump = 0;
    for (auto end = Clock::now() + std::chrono::milliseconds(500); Clock::now() < end;) {
        auto start = Clock::now();
        client.OnPump();
        longestSetupPump =
            std::max(longestSetupPump, std::chrono::duration<double>(Clock::now() - start).count());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (config->IsDone() || region->IsDone()) {
        state.SkipWithError("a request ended early");
        return;
    }
    double pumped = 0;
    for (auto _ : state) {
        auto start = Clock::now();
        client.OnPump();
        pumped += std::chrono::duration<double>(Clock::now() - start).count();
    }
    double perPump = pumped / double(state.iterations());
    state.counters["us_per_pump"] = perPump * 1e6;
    state.counters["share_of_frame_pct"] = perPump / kFrameSeconds * 100.0;
    state.counters["longest_setup_pump_ms"] = longestSetupPump * 1e3;
    config->Release();
    region->Release();
}
BENCHMARK(BM_HttpPump_TwoRequestsInFlight)->Unit(benchmark::kMicrosecond);

// A configuration of about 2 KB, laid out as a person would write it.
std::string TwoKilobyteConfig() {
    nlohmann::ordered_json countries = nlohmann::ordered_json::array();
    for (const std::string& code : game::ZrtConfig::DefaultCmpCountries())
        countries.push_back(code);
    nlohmann::ordered_json config = {
        {"schemaVersion", 1},
        {"termsPrivacyVersion", 3},
        {"gdpr", {{"mode", "include"}, {"countries", countries}}},
        {"gdprNoWindowAfterRevoke", {{"mode", "none"}}},
        {"gdprRevoke", {{"mode", "include"}, {"countries", countries}}},
        {"cmp", {{"mode", "include"}, {"countries", countries}}},
        {"att", {{"mode", "exclude"}, {"countries", {"cn", "ru"}}}},
        {"timeouts",
         {{"configSeconds", 7}, {"geoIpSeconds", 7}, {"umpInitSeconds", 15}, {"cmpFormSeconds", 20}}},
    };
    return config.dump(3); // 2094 bytes
}

// Each iteration also times a plain parse of the same text, so the ratio holds on a busy machine; the
// two take turns at going first, so neither always finds the allocator warm.
void BM_ZrtConfig_TryParse_2KB(benchmark::State& state) {
    const std::string text = TwoKilobyteConfig();
    double tryParse = 0, plain = 0;
    bool plainFirst = false;
    auto timed = [](auto&& work) {
        auto start = Clock::now();
        work();
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    auto readConfig = [&] {
        game::ZrtConfig config;
        std::string error;
        bool ok = game::ZrtConfigLoader::TryParse(text, config, error);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(config);
    };
    auto parsePlain = [&] {
        nlohmann::json json = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(json);
    };
    for (auto _ : state) {
        double p = plainFirst ? timed(parsePlain) : 0;
        double t = timed(readConfig);
        if (!plainFirst) p = timed(parsePlain);
        plainFirst = !plainFirst;
        tryParse += t;
        plain += p;
        state.SetIterationTime(t);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["bytes"] = double(text.size());
    state.counters["vs_plain_parse"] = tryParse / plain;
}
BENCHMARK(BM_ZrtConfig_TryParse_2KB)->UseManualTime();

void BM_Json_PlainParse_2KB(benchmark::State& state) {
    const std::string text = TwoKilobyteConfig();
    for (auto _ : state) {
        nlohmann::json json = nlohmann::json::parse(text);
        benchmark::DoNotOptimize(json);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
    state.counters["bytes"] = double(text.size());
}
BENCHMARK(BM_Json_PlainParse_2KB);

} // namespace

BENCHMARK_MAIN();
