#pragma once
// ProgressBarBonusl: the chase bar of the bonus stage. The player's and the
// boss's portraits slide along it by how close each is to the finish, the
// mask fills with the player's part, and BossKill sends the boss's portrait
// down and away while the player smiles.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "game/mechanics/boss/BossSelectHealper.h"

namespace game {

class ProgressBarBonusl : public eng::Component {
    ENG_TYPE(ProgressBarBonusl)
public:
    // Designer data
    eng::Ref<eng::Transform> playerEndZPos; // the finish point
    eng::Ref<eng::Transform> playr;         // the player (set by the bonus stage)
    eng::Ref<eng::Transform> startPoz;      // the start point
    eng::Ref<eng::Image> mask;              // its fill shows the player's part
    eng::Ref<eng::Image> playerImage;
    eng::Ref<eng::Image> playerSmile;
    eng::Ref<eng::Sprite> playerWin; // shown on playerSmile when the boss is beaten
    float maxRectXPlayer = 0.0f;
    eng::Ref<eng::Image> bossImage;
    eng::Ref<eng::GameObject> bossImageSpider;
    eng::Ref<eng::GameObject> bossImageBlue;
    float maxRectXBoss = 0.0f;
    eng::Ref<BossSelectHealper> bossSelect;
    int boss = 0; // 0 shows the blue portrait, any other the spider's

    // Lifecycle
    void Start() override;
    void Update() override;
    // The points, the portraits and the selector are set, and the points lie apart.
    std::vector<eng::DataIssue> CheckData() const override;

    // The part of the way from the start point to the finish that a position has covered (1 at the
    // finish; below 0 behind the start). 0 when the two points coincide.
    static float Part(const eng::Vector3& at, const eng::Vector3& start, const eng::Vector3& end);

    void BossKill();

private:
    // The selected boss, once the selector has chosen.
    void FindBoss();

    eng::Ref<eng::Transform> _boss;
};

} // namespace game
