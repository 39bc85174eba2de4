/*
 * Start writes the pad's progress once, from the completed count the progression service keeps
 * under the container's name and the number of entries in Levels. LateUpdate then only moves the
 * label, so progress and position do not depend on each other.
 */
#include "game/meta/LevelContainerIndicator.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/data/DataCheck.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/level/MetaGameManager.h"
#include "game/level/MetaLevelsSettings.h"
#include "game/meta/LevelContainer.h"
#include "game/meta/WorldPointFollower.h"

namespace game {

// The cap affects the text only: 12 completed of 10 reads "10/10", while Fill works from the
// uncapped count. Both are converted to float before dividing, since 3 / 12 in integers would give
// 0 instead of 0.25.
std::string LevelContainerIndicator::Label(int completed, int total) {
    return fmt::format("{0}/{1}", std::min(completed, total), total);
}

float LevelContainerIndicator::Fill(int completed, int total) {
    // No presets: nothing to fill (the ratio would divide by zero).
    return total > 0 ? float(completed) / float(total) : 0.0f;
}

std::vector<eng::DataIssue> LevelContainerIndicator::CheckData() const {
    if (!levelContainer)
        return {{"levelContainer", "set it to the pad (LevelContainer) the label floats over"}};
    return {};
}

void LevelContainerIndicator::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    const MetaLevelsSettings* container = levelContainer->stagesSettings.Get();
    if (!container || !_metaGameManager) return;
    const int completed = _metaGameManager->GetCompletedLevelNum(container->GetName());
    const int total = int(container->Levels.size());
    if (levelsCountLable) levelsCountLable->SetText(Label(completed, total));
    if (progressBar) progressBar->SetFillAmount(Fill(completed, total));
}

// Runs after the frame's Update calls, so the label is placed from where the pad ends up in this
// frame.
void LevelContainerIndicator::LateUpdate() {
    if (levelContainer)
        WorldPointFollower::Place(GetTransform(),
                                  levelContainer->GetTransform()->GetPosition() + worldOffset);
}

ENG_REFLECT(LevelContainerIndicator, eng::Component) {
    ENG_FIELD(levelContainer);
    ENG_FIELD(worldOffset);
    ENG_FIELD(levelsCountLable);
    ENG_FIELD(progressBar);
    ENG_INJECT(_metaGameManager);
}

} // namespace game
