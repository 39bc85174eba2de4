#pragma once
// Base of configuration assets: reflected classes whose fields come from a
// JSON file under assets/ (stage lists, level containers, skin catalogue,
// prices, popup rules, consent settings, ...). The file names its type:
//
//   {"type": "StageConfig", "fields": {"commonStagesCount": 3, "stages": [...]}}
//
// Loaded by asset name (AssetDatabase::LoadConfig<StageConfig>("StageConfig")
// reads config/StageConfig.json) or by path ({"asset": "config/x.json"}),
// once per world; every reference to the same file is the same instance.
// `--check-assets` runs each loaded asset's CheckData ("file: field 'x': message").

#include <vector>

#include "engine/core/DataIssue.h"
#include "engine/core/Object.h"

namespace eng {

class AssetDatabase;

class ConfigAsset : public Object {
public:
    ~ConfigAsset() override = default;

    // Checks what the field types cannot (run by `--check-assets` on every configuration asset that
    // loads): one issue per problem, naming the fix. Must not change the asset.
    virtual std::vector<DataIssue> CheckData(const AssetDatabase& /*assets*/) const { return {}; }

protected:
    ConfigAsset() = default;
};

} // namespace eng
