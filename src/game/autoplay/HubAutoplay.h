#pragma once
// HubAutoplay (--autoplay): plays the hub's own script, stored beside the
// hub scene (scenes/MetaGame.solution.json), when the hub starts: walk onto a
// pay-in pad until its room is bought, then onto a level-container pad, and
// tap start. The level scene that follows is played by RoomAutoplay.
//
// The script's conditions: "zone_bought" (a pad still unpaid when the hub
// started is bought, or the avatar has walked and stands still with no pad
// taking its coins: on a later visit the script's pad is bought already) and
// "pad_shown" (the start button of the level-container panel is shown).

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/WorldModule.h"

namespace eng {
class Component;
class World;
} // namespace eng

namespace game {

class MetaPlayer;
class ShopZone;

class HubAutoplay : public eng::WorldModule {
public:
    static constexpr const char* ScriptPath = "scenes/MetaGame.solution.json";
    // The hub's draws (the ball's kicks) start from this seed.
    static constexpr uint32_t HubSeed = 7;

    explicit HubAutoplay(eng::World& world);

    // How long the avatar stands still, after walking, before a pad that takes no coins is given up.
    static constexpr float SettleSeconds = 0.3f;

    void OnComponentAdded(eng::Component* component) override;
    void OnInput() override;

private:
    void PlayHub();
    // Follows the avatar's input: whether it has walked, and for how long it has stood since.
    void WatchAvatar();
    bool ZoneBought() const;
    bool PadShown() const;

    eng::World& _world;
    eng::Ref<MetaPlayer> _arrived; // an avatar whose hub has not been played yet
    eng::Ref<MetaPlayer> _avatar;  // the avatar of the hub being played
    bool _walked = false;
    float _stillFor = 0.0f;
    std::vector<eng::Ref<ShopZone>> _unpaid;
};

} // namespace game
