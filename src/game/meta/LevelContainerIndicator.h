#pragma once
// LevelContainerIndicator: the label floating over a level-container pad:
// the container's completed levels out of its preset levels ("{0}/{1}",
// the first capped at the second) and a fill of their ratio, worked out
// once when the hub starts. A container without presets reads "n/0" with
// an empty fill.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class Image;
class Text;
} // namespace eng

namespace game {

class LevelContainer;
class MetaGameManager;

class LevelContainerIndicator : public eng::Component {
    ENG_TYPE(LevelContainerIndicator)
public:
    // Designer data
    eng::Ref<LevelContainer> levelContainer;
    eng::Vector3 worldOffset{0, 0, 0};
    eng::Ref<eng::Text> levelsCountLable;
    eng::Ref<eng::Image> progressBar;

    void Start() override;
    void LateUpdate() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // The label and the fill for n completed levels of `total` presets.
    static std::string Label(int completed, int total);
    static float Fill(int completed, int total);

private:
    MetaGameManager* _metaGameManager = nullptr;
};

} // namespace game
