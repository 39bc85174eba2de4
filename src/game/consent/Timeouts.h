#pragma once
// Network time-outs of the consent flow as configured remotely, in seconds.
// A configured value is used only within [MinSeconds, MaxSeconds]; anything
// else (missing, 0, out of range, not a number) gives the default.

namespace game {

class Timeouts {
public:
    static constexpr float MinSeconds = 1;
    static constexpr float MaxSeconds = 60;
    static constexpr float DefaultConfigSeconds = 7;
    static constexpr float DefaultGeoIpSeconds = 7;
    static constexpr float DefaultUmpInitSeconds = 15;
    static constexpr float DefaultCmpFormSeconds = 20;

    float configSeconds = 0;
    float geoIpSeconds = 0;
    float umpInitSeconds = 0;
    float cmpFormSeconds = 0;

    // The configuration download.
    float Config() const { return Pick(configSeconds, DefaultConfigSeconds); }
    // The region lookup.
    float GeoIp() const { return Pick(geoIpSeconds, DefaultGeoIpSeconds); }
    // The platform SDK's consent information update.
    float UmpInit() const { return Pick(umpInitSeconds, DefaultUmpInitSeconds); }
    // Waiting for the platform's status and form.
    float CmpForm() const { return Pick(cmpFormSeconds, DefaultCmpFormSeconds); }

    static float Pick(float value, float fallback) {
        return value >= MinSeconds && value <= MaxSeconds ? value : fallback; // NaN fails both tests
    }
};

} // namespace game
