#pragma once
// SdkKeys: the app's registrations with the SDK services ("SdkKeys", loadable
// by name from config/SdkKeys.json). Each key is checked by its form when the
// asset is first read in a world; a key of the wrong form is an error naming
// the key and the form (never the value) and keeps its SDK off, while the
// game goes on. The values are secrets: once read they are masked in the log
// and the SDK record.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/data/ConfigAsset.h"
#include "engine/data/Reflection.h"

namespace game {

class SdkKeys : public eng::ConfigAsset {
    ENG_TYPE(SdkKeys)
public:
    static constexpr const char* AssetName = "SdkKeys";

    // The mediation SDK key: 86 URL-safe base64 characters.
    std::string applovinSdkKey;
    // The rewarded ad unit id: 16 lower-case hexadecimal digits.
    std::string applovinRewardedAdUnitId;
    // The attribution developer key: 22 letters and digits.
    std::string appsFlyerDevKey;
    // The app's numeric id with the attribution service.
    std::string appsFlyerAppID;
    // The product analytics API key: a UUID (36 characters, 8-4-4-4-12 hexadecimal digits).
    std::string appMetricaApiKey;

    // The current world's keys, checked (a file that is missing gives no keys: every SDK stays off).
    static const SdkKeys& Current();

    // Whether each SDK has its keys in their forms.
    bool MediationOn() const { return _mediationOn; }
    bool AttributionOn() const { return _attributionOn; }
    bool ProductAnalyticsOn() const { return _productAnalyticsOn; }

    // One issue per key of the wrong form: the key's field and its form.
    std::vector<eng::DataIssue> CheckKeys() const;

private:
    // Checks the forms once, logs each issue and registers the values as secrets.
    void Check();

    bool _checked = false;
    bool _missing = false;
    bool _mediationOn = false;
    bool _attributionOn = false;
    bool _productAnalyticsOn = false;
};

} // namespace game
