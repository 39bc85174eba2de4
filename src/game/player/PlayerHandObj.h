#pragma once
// PlayerHandObj: shows the hand objects of the skin the player wears and
// swaps them when the skin changes, handing a trip in progress and a
// carried item over to the new hands.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"

namespace game {

class Hand;
class PlayerController;
class SkinsService;

class PlayerHandObj : public eng::Component {
    ENG_TYPE(PlayerHandObj)
public:
    // The hand objects of one skin.
    struct HandObj : eng::Record {
        ENG_TYPE(HandObj)
    public:
        std::string IdSkin;
        std::vector<eng::Ref<Hand>> SkinObjs; // one per colour
        std::vector<eng::Ref<eng::GameObject>> grabPack;
    };

    // Designer data
    eng::Ref<PlayerController> playerController;
    std::vector<HandObj> PlayerHands;

    // Lifecycle
    void Start() override;
    void OnDestroy() override;
    // The rig is set; every skin has an id and one blue and one red hand.
    std::vector<eng::DataIssue> CheckData() const override;

    // Skins
    // Shows the skin the skins service reports as active.
    void SetActiveSkin();
    void SetSkin(const std::string& skinId);
    // The skin shown now (nullptr when none).
    const HandObj* CurrentHand() const;

private:
    void HideAll();
    void ShowSkin(const std::string& skinId);

    SkinsService* _skinsService = nullptr;
    int _curHand = -1;
    eng::Event<const std::string&>::Token _skinToken = 0;
};

} // namespace game
