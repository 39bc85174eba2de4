/*
 * Shows one skin's pair of hands at a time and keeps the player rig pointed at it. Start applies
 * the active skin and then subscribes to the skins service, whose changes arrive in SetSkin. Both
 * ways hide all skins' objects and end in ShowSkin, which passes what the shown hands were holding
 * or attached to on to the new hands of the same colour. _curHand remembers the shown entry, so
 * the next change knows whom to take over from.
 */
#include "game/player/PlayerHandObj.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"
#include "game/level/MechTrigger.h"
#include "game/level/Pickup.h"
#include "game/meta/SkinsService.h"
#include "game/player/CameraMoveController.h"
#include "game/player/Hand.h"
#include "game/player/PlayerController.h"

namespace game {

ENG_REFLECT_NESTED(PlayerHandObj, HandObj, eng::Record) {
    ENG_FIELD(IdSkin);
    ENG_FIELD(SkinObjs);
    ENG_FIELD(grabPack);
}

void PlayerHandObj::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: the hands stay as they are
    HideAll();
    SetActiveSkin();
    if (_skinsService) {
        _skinToken = _skinsService->OnSkinChange.Subscribe(eng::WeakCallback(this, &PlayerHandObj::SetSkin));
    }
}

std::vector<eng::DataIssue> PlayerHandObj::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (!playerController)
        issues.push_back({"playerController", "set it to the player rig whose hands it swaps"});
    for (size_t i = 0; i < PlayerHands.size(); ++i) {
        const HandObj& skin = PlayerHands[i];
        const std::string entry = "PlayerHands[" + std::to_string(i) + "]";
        if (skin.IdSkin.empty())
            issues.push_back({entry + ".IdSkin", "set it to the id of the skin it shows"});
        // Null entries are skipped and a colour other than red counts as blue: two red hands give
        // blue 0 and red 2 and are reported. ShowSkin relies on one hand per colour, as it keeps
        // one handover slot for each.
        int blue = 0, red = 0;
        for (const auto& hand : skin.SkinObjs)
            if (hand) ++(hand->color == MechColor::red ? red : blue);
        if (blue != 1 || red != 1)
            issues.push_back({entry + ".SkinObjs", "list the skin's two hands, one blue and one red"});
    }
    return issues;
}

void PlayerHandObj::OnDestroy() {
    // Start can return before subscribing, and then there is no token to give back.
    if (_skinsService && _skinToken) _skinsService->OnSkinChange.Unsubscribe(_skinToken);
}

void PlayerHandObj::SetActiveSkin() {
    if (!_skinsService) {
        eng::Log::Error("PlayerHandObj '" + GetGameObject()->GetName() +
                        "': the skins service was not injected; start the scene through the game's service "
                        "container");
        return;
    }
    const std::string id = _skinsService->GetIdActiveSkin();
    HideAll();
    ShowSkin(id);
}

void PlayerHandObj::SetSkin(const std::string& skinId) {
    HideAll();
    ShowSkin(skinId);
}

// Null when _curHand lies outside the list, which ShowSkin takes as having no hands to take over
// from.
const PlayerHandObj::HandObj* PlayerHandObj::CurrentHand() const {
    if (_curHand < 0 || _curHand >= int(PlayerHands.size())) return nullptr;
    return &PlayerHands[size_t(_curHand)];
}

void PlayerHandObj::HideAll() {
    for (const HandObj& skin : PlayerHands) {
        for (const auto& hand : skin.SkinObjs)
            if (hand) hand->GetGameObject()->SetActive(false);
        for (const auto& obj : skin.grabPack)
            if (obj) obj->SetActive(false);
    }
}

void PlayerHandObj::ShowSkin(const std::string& skinId) {
    if (skinId.empty()) {
        eng::Log::Error("Skin id is empty or null!!!");
        return;
    }
    int next = -1;
    // The first entry with the id wins. An empty or unknown id returns before the handover,
    // leaving _curHand and the rig's hands unchanged.
    for (size_t i = 0; i < PlayerHands.size(); ++i)
        if (PlayerHands[i].IdSkin == skinId) {
            next = int(i);
            break;
        }
    if (next < 0) return;

    // What the shown hands were doing, per colour.
    struct Handover {
        eng::Ref<Pickup> item;
        eng::Ref<MechTrigger> target;
        eng::Vector3 position{0, 0, 0};
    };
    Handover handover[2];
    if (const HandObj* shown = CurrentHand())
        for (const auto& ref : shown->SkinObjs) {
            Hand* old = ref.Get();
            if (!old) continue;
            old->GetGameObject()->SetActive(false);
            Handover& h = handover[int(old->color) & 1];
            // The item, the target and the position are read before HandReturn sends the old hand
            // home.
            h.item = old->GetPickUpItem();
            MechTrigger* last = old->CurrTrigger();
            // A target without a connected hand isn't passed on, so the new hand then makes no
            // trip to it.
            h.target = last && last->ConnectedHand() ? last : nullptr;
            h.position = old->GetTransform()->GetPosition();
            old->HandReturn();
        }

    PlayerController* rig = playerController.Get();
    CameraMoveController* cam = rig ? rig->cameraMoveController.Get() : nullptr;
    if (cam) cam->ClearTargets();

    const HandObj& skin = PlayerHands[size_t(next)];
    for (const auto& ref : skin.SkinObjs) {
        Hand* hand = ref.Get();
        if (!hand) continue;
        hand->GetGameObject()->SetActive(true);
        const Handover& h = handover[int(hand->color) & 1];
        if (h.target) {
            // SkinChange flies to CurrTrigger, so the target has to be set first.
            hand->SetCurrTrigger(h.target.Get());
            hand->SkinChange();
        }
        if (Pickup* item = h.item.Get()) {
            item->SetConnectedHand(hand);
            item->PutToHand();
            // The item is placed where the old hand was, not at the new hand's own position.
            item->GetTransform()->SetPosition(h.position);
        }
        // From here on the rig's control calls reach the new hand.
        if (rig) (hand->color == MechColor::red ? rig->redHand : rig->blueHand) = hand;
        if (cam) cam->AddTarget(hand->GetTransform());
    }
    for (const auto& obj : skin.grabPack)
        if (obj) obj->SetActive(true);
    _curHand = next;
    eng::Log::Info("PlayerHandObj: the hands wear '" + skinId + "'");
}

ENG_REFLECT(PlayerHandObj, eng::Component) {
    ENG_FIELD(playerController);
    ENG_FIELD(PlayerHands);
    ENG_INJECT(_skinsService);
    ENG_METHOD(SetActiveSkin);
    ENG_METHOD(SetSkin);
}

} // namespace game
