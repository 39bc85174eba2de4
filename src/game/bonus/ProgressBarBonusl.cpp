/*
 * Turns the world positions of the player and the boss into portrait offsets and a mask fill, anew
 * each frame. Start picks the boss portrait from `boss`, while the transform to follow comes from
 * the selector. The selector may choose later than Start, so Update keeps asking until it has a
 * boss, and the bar stands still until then.
 */
#include "game/bonus/ProgressBarBonusl.h"

#include "engine/core/Math.h"
#include "engine/tween/UiTweens.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {
constexpr float KilledBossY = -10.0f;
constexpr float KilledBossDrop = 1.0f;
// Half of KilledBossDrop, so the portrait is fully transparent before it stops falling.
constexpr float KilledBossFade = 0.5f;
} // namespace

void ProgressBarBonusl::Start() {
    FindBoss();
    if (bossImageSpider) bossImageSpider->SetActive(boss != 0);
    if (bossImageBlue) bossImageBlue->SetActive(boss == 0);
}

// `playr` is not checked, since the bonus stage sets it at run time; Update waits for it instead.
std::vector<eng::DataIssue> ProgressBarBonusl::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!startPoz) issues.push_back({"startPoz", "set it to the chase's start point"});
    if (!playerEndZPos) issues.push_back({"playerEndZPos", "set it to the chase's finish point"});
    // With both points in one place Part gives 0 for any position, and neither portrait would
    // leave x 0.
    if (startPoz && playerEndZPos &&
        eng::Vec3::Distance(startPoz->GetPosition(), playerEndZPos->GetPosition()) <= 0.0f)
        issues.push_back({"playerEndZPos", "move the finish point away from startPoz"});
    if (!playerImage) issues.push_back({"playerImage", "set it to the player's portrait on the bar"});
    if (!bossImage) issues.push_back({"bossImage", "set it to the boss's portrait on the bar"});
    if (!bossSelect) issues.push_back({"bossSelect", "set it to the stage's BossSelectHealper"});
    return issues;
}

// Measures the straight distance left to the end, not the distance travelled. With the start at z
// 0 and the end at z 100, z 25 leaves 75 and gives 1 - 75/100 = 0.25, while z -10 leaves 110 and
// gives -0.1. Past the end the value falls again: z 110 gives 0.9.
float ProgressBarBonusl::Part(const eng::Vector3& at, const eng::Vector3& start, const eng::Vector3& end) {
    const float length = eng::Vec3::Distance(start, end);
    if (length <= 0.0f) return 0.0f;
    return 1.0f - eng::Vec3::Distance(at, end) / length;
}

void ProgressBarBonusl::Update() {
    if (!_boss) FindBoss();
    if (!_boss || !playr || !startPoz || !playerEndZPos) return; // nothing to follow yet
    const eng::Vector3 start = startPoz->GetPosition();
    const eng::Vector3 end = playerEndZPos->GetPosition();
    const float player = Part(playr->GetPosition(), start, end);
    const float bossPart = Part(_boss->GetPosition(), start, end);
    auto slide = [](eng::Image* image, float x) {
        eng::RectTransform* rect = image ? image->GetRectTransform() : nullptr;
        if (!rect) return; // an image outside the interface does not slide
        // Writes x only and reads y back, so the drop that BossKill tweens on y goes on while
        // Update keeps sliding the portrait.
        rect->SetAnchoredPosition({x, rect->GetAnchoredPosition().y});
    };
    slide(playerImage.Get(), player * maxRectXPlayer);
    slide(bossImage.Get(), bossPart * maxRectXBoss);
    if (mask) mask->fillAmount = player;
}

void ProgressBarBonusl::BossKill() {
    if (playerSmile && playerWin) playerSmile->SetSprite(playerWin.Get());
    if (!bossImage) return; // named at load
    if (eng::RectTransform* rect = bossImage->GetRectTransform())
        eng::Tweens::AnchorYTo(rect, KilledBossY, KilledBossDrop);
    for (eng::Image* image : bossImage->GetComponentsInChildren<eng::Image>(true))
        eng::Tweens::FadeTo(image, 0.0f, KilledBossFade);
}

void ProgressBarBonusl::FindBoss() {
    if (bossSelect && bossSelect->IsSelected()) _boss = bossSelect->GetTransformBoss();
}

ENG_REFLECT(ProgressBarBonusl, eng::Component) {
    ENG_FIELD(playerEndZPos);
    ENG_FIELD(playr);
    ENG_FIELD(startPoz);
    ENG_FIELD(mask);
    ENG_FIELD(playerImage);
    ENG_FIELD(playerSmile);
    ENG_FIELD(playerWin);
    ENG_FIELD(maxRectXPlayer);
    ENG_FIELD(bossImage);
    ENG_FIELD(bossImageSpider);
    ENG_FIELD(bossImageBlue);
    ENG_FIELD(maxRectXBoss);
    ENG_FIELD(bossSelect);
    ENG_FIELD(boss);
    ENG_METHOD(BossKill);
}

} // namespace game
