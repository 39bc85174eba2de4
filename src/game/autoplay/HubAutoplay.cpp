/*
 * Starts the hub's script for a newly added avatar. OnComponentAdded only notes the avatar; the
 * next OnInput resets the walk tracking and calls PlayHub, which lists the unpaid pads, registers
 * two conditions and starts the script. From then on WatchAvatar gathers, phase by phase, what
 * ZoneBought reads when it is asked.
 */
#include "game/autoplay/HubAutoplay.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/platform/ScriptedPlayer.h"
#include "game/meta/LevelContainerDescriptionPopup.h"
#include "game/meta/MetaPlayer.h"
#include "game/meta/ShopZone.h"

namespace game {

HubAutoplay::HubAutoplay(eng::World& world)
    : WorldModule(eng::ModuleRank::Autoplay)
    , _world(world) {}

void HubAutoplay::OnComponentAdded(eng::Component* component) {
    if (auto* avatar = dynamic_cast<MetaPlayer*>(component)) _arrived = avatar;
}

void HubAutoplay::OnInput() {
    WatchAvatar();
    if (!_arrived) return;
    _avatar = _arrived;
    _arrived = nullptr;
    _walked = false;
    _stillFor = 0.0f;
    PlayHub();
}

void HubAutoplay::WatchAvatar() {
    const MetaPlayer* avatar = _avatar.Get();
    if (!avatar) return;
    if (avatar->Inputs() != eng::Vec3::zero) {
        _walked = true;
        _stillFor = 0.0f;
        return;
    }
    // Standing still counts only after a first walk, so the time before the avatar sets off cannot
    // end the wait. With frames of 0.125 s, the third still frame brings the sum to 0.375, past
    // SettleSeconds.
    if (_walked) _stillFor += eng::Time::unscaledDeltaTime();
}

void HubAutoplay::PlayHub() {
    auto* player = _world.GetModule<eng::ScriptedPlayer>();
    if (!player) return;
    // The pads have read their stored cost when they woke.
    _unpaid.clear();
    for (ShopZone* pad : _world.FindObjectsOfType<ShopZone>(true))
        if (!pad->IsOpen()) _unpaid.push_back(pad);
    player->RegisterCondition("zone_bought", [this] { return ZoneBought(); });
    player->RegisterCondition("pad_shown", [this] { return PadShown(); });

    std::string text, error;
    auto steps = eng::AssetDatabase::Of(_world).ReadFile(ScriptPath, text, error)
                     ? eng::ScriptedPlayer::Parse(text, error)
                     : std::nullopt;
    if (!steps) {
        eng::Log::Warning(std::string("Autoplay: the hub has no usable script ") + ScriptPath + ": " + error);
        return;
    }
    // Seeded after the script is read and just before it plays, so draws made earlier do not shift
    // the sequence it meets.
    eng::Random::InitState(HubSeed);
    eng::Log::Info(std::string("Autoplay: the hub is played with ") + ScriptPath);
    player->Play(std::move(*steps), "MetaGame");
}

bool HubAutoplay::ZoneBought() const {
    for (const auto& pad : _unpaid)
        if (pad && pad->IsOpen()) return true;
    // Where the walk ended there was nothing to buy (bought on an earlier visit) or nothing to pay with.
    if (!_walked || _stillFor < SettleSeconds) return false;
    // A pad still taking coins holds the answer back; once it opens, the first loop reports it.
    for (const auto& pad : _unpaid)
        if (pad && pad->IsPaying()) return false;
    return true;
}

bool HubAutoplay::PadShown() const {
    const auto* panel = _world.FindObjectOfType<LevelContainerDescriptionPopup>();
    return panel && panel->startButton && panel->startButton->ActiveInHierarchy();
}

} // namespace game
