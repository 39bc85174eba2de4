/*
 * Loads the SDK keys from the world's asset database, tests them against a table of expected forms
 * and derives three on/off switches. Current is the way in: it finds or creates the asset, then
 * calls Check, which does its work once per object. Validation, secret registration and the error
 * texts all run over the same table. The switches look issues up by field name, so the names used
 * there must match the table's.
 */
#include "game/integrations/SdkKeys.h"

#include <algorithm>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Secrets.h"
#include "engine/data/AssetDatabase.h"

namespace game {

namespace {

bool AllOf(const std::string& key, size_t length, bool (*isPart)(char)) {
    return key.size() == length && std::all_of(key.begin(), key.end(), isPart);
}
bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsUrlSafeBase64(char c) { return IsAlnum(c) || c == '-' || c == '_'; }
bool IsLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }
bool IsHex(char c) { return IsLowerHex(c) || (c >= 'A' && c <= 'F'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsUuid(const std::string& key) {
    if (key.size() != 36) return false;
    for (size_t i = 0; i < key.size(); ++i) {
        // The dashes follow groups of 8, 4, 4 and 4 digits: index 8, then 8+5 = 13, 13+5 = 18 and
        // 18+5 = 23, which leaves 12 digits up to index 35.
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? key[i] != '-' : !IsHex(key[i])) return false;
    }
    return true;
}
bool IsNumeric(const std::string& key) {
    // The empty key is refused explicitly, since all_of is true for an empty range.
    return !key.empty() && key.size() <= 20 && std::all_of(key.begin(), key.end(), IsDigit);
}

struct KeyForm {
    const char* field;
    // A pointer to member, so a row can read its key from whichever SdkKeys object is being
    // checked.
    const std::string SdkKeys::*key;
    bool (*valid)(const std::string&);
    const char* form;
    const char* sdk;
};

const KeyForm Forms[] = {
    {"applovinSdkKey", &SdkKeys::applovinSdkKey,
     [](const std::string& k) { return AllOf(k, 86, IsUrlSafeBase64); }, "86 URL-safe base64 characters",
     "mediation"},
    {"applovinRewardedAdUnitId", &SdkKeys::applovinRewardedAdUnitId,
     [](const std::string& k) { return AllOf(k, 16, IsLowerHex); }, "16 lower-case hexadecimal digits",
     "mediation"},
    {"appsFlyerDevKey", &SdkKeys::appsFlyerDevKey, [](const std::string& k) { return AllOf(k, 22, IsAlnum); },
     "22 letters and digits", "attribution"},
    {"appsFlyerAppID", &SdkKeys::appsFlyerAppID, IsNumeric, "the app's numeric id (digits only)",
     "attribution"},
    {"appMetricaApiKey", &SdkKeys::appMetricaApiKey, IsUuid,
     "a UUID of 36 characters (8-4-4-4-12 hexadecimal digits)", "product analytics"},
};

} // namespace

const SdkKeys& SdkKeys::Current() {
    eng::AssetDatabase& assets = eng::AssetDatabase::Current();
    const std::string path = std::string("config/") + AssetName + ".json";
    std::string text, error;
    // The text itself is not used: this read serves to tell an absent file, which Check reports as
    // information, from one whose keys are wrong, which it reports as errors.
    const bool missing = !assets.ReadFile(path, text, error);
    SdkKeys* keys = nullptr;
    if (!missing) keys = assets.Load<SdkKeys>(path); // an unreadable file logs its errors here
    if (!keys) {
        // Kept under the path from then on, so the world reports it once.
        if (auto* kept = dynamic_cast<SdkKeys*>(assets.Load(path, eng::RefRequestOf<SdkKeys>(), nullptr)))
            keys = kept;
        else
            keys = static_cast<SdkKeys*>(assets.Add(path, std::make_unique<SdkKeys>()));
        // An object that was already checked keeps its flag, because its switches are set and its
        // outcome is reported.
        if (!keys->_checked) keys->_missing = missing;
    }
    keys->Check();
    return *keys;
}

std::vector<eng::DataIssue> SdkKeys::CheckKeys() const {
    std::vector<eng::DataIssue> issues;
    for (const KeyForm& f : Forms)
        if (!f.valid(this->*f.key))
            issues.push_back(
                {f.field, std::string("expected ") + f.form + "; the " + f.sdk + " SDK stays off"});
    return issues;
}

void SdkKeys::Check() {
    if (_checked) return;
    // Set before the work, so the early return for a missing file counts as checked too; the
    // switches then keep their initial false.
    _checked = true;
    if (_missing) {
        eng::Log::Info(std::string("No ") + AssetName + " settings (config/" + AssetName +
                       ".json): the mediation, attribution and product analytics SDKs stay off");
        return;
    }
    // Values of the wrong form are registered as well, and before the first error line is written.
    for (const KeyForm& f : Forms)
        eng::Secrets::Register(this->*f.key);
    std::vector<eng::DataIssue> issues = CheckKeys();
    for (const eng::DataIssue& issue : issues)
        eng::Log::Error(std::string(AssetName) + "." + issue.field + ": " + issue.message);
    // A switch needs all its fields free of issues. With a good applovinSdkKey but an ad unit id
    // of 15 digits, the second lookup is true and _mediationOn becomes false, while the other two
    // switches are decided by their own fields.
    auto off = [&](const char* field) {
        return std::any_of(issues.begin(), issues.end(),
                           [&](const eng::DataIssue& i) { return i.field == field; });
    };
    _mediationOn = !off("applovinSdkKey") && !off("applovinRewardedAdUnitId");
    _attributionOn = !off("appsFlyerDevKey") && !off("appsFlyerAppID");
    _productAnalyticsOn = !off("appMetricaApiKey");
}

ENG_REFLECT(SdkKeys, eng::ConfigAsset) {
    ENG_FIELD(applovinSdkKey);
    ENG_FIELD(applovinRewardedAdUnitId);
    ENG_FIELD(appsFlyerDevKey);
    ENG_FIELD(appsFlyerAppID);
    ENG_FIELD(appMetricaApiKey);
}

} // namespace game
