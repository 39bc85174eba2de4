#pragma once
// The level-flow rig with a bonus stage in its container: a level of two
// common rooms and a final one, and a bonus stage template holding the
// BonusLevel root, a blue and a spider chase boss with their selector, the
// chase bar (start at z 0, finish at z 20 of the stage), the enemy trigger
// and the win window. The rig has a camera rig; the services reach what the
// level controller instantiates as the room is switched on.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/bonus/BonusLevel.h"
#include "game/bonus/ProgressBarBonusl.h"
#include "game/level/LevelTestRig.h"
#include "game/mechanics/boss/BossSelectHealper.h"
#include "game/mechanics/boss/SpiderBossHelper.h"
#include "game/meta/MoneySaveData.h"
#include "game/meta/MoneyService.h"
#include "game/player/CameraMoveController.h"

namespace bonustest {

using namespace leveltest;

class BonusRig {
public:
    BonusRig() {
        rig.CommonRoom("C1");
        rig.CommonRoom("C2");
        rig.FinalRoom("F1");
        rig.Presets({{{"C1", "C2"}, "F1"}});

        bonus = rig.Template("Bonus_1", StageType::Bonus, 30.0f);
        bonus->GetTransform()->Find("Point")->SetLocalPosition({0, 0, 2});
        level = bonus->AddComponent<BonusLevel>();
        level->speedPlayer = 3.0f;
        level->boss = 1;
        auto* select = Child("Select")->AddComponent<BossSelectHealper>();
        for (const char* name : {"Blue", "Spider"}) {
            GameObject* go = Child(name);
            go->GetTransform()->SetLocalPosition({0, 0, -5});
            auto* boss = go->AddComponent<SpiderBossHelper>();
            boss->wayPoints.emplace_back(Child(std::string(name) + "End")->GetTransform());
            select->monsters.emplace_back(boss);
        }
        GameObject* barObj = Child("Bar");
        bar = barObj->AddComponent<ProgressBarBonusl>();
        bar->startPoz = Child("Start", barObj)->GetTransform();
        bar->playerEndZPos = Child("Finish", barObj)->GetTransform();
        bar->playerEndZPos->SetLocalPosition({0, 0, 20});
        bar->playerImage = UiImage("PlayerImage", barObj);
        bar->bossImage = UiImage("BossImage", barObj);
        bar->mask = UiImage("Mask", barObj);
        bar->maxRectXPlayer = 100.0f;
        bar->maxRectXBoss = 200.0f;
        bar->bossSelect = select;
        level->progressBar = bar;
        level->playerTriggerEnemy = Child("EnemyTrigger")->GetTransform();

        GameObject* window = Child("WinWindow");
        window->SetActive(false);
        level->skinRewardPuppup = window;
        level->rewardBtn = Child("Continue", window)->AddComponent<eng::Button>();
        level->textBtn = Child("Caption", window)->AddComponent<eng::Text>();
        level->skinIcon = UiImage("Icon", Child("Preview", window));
        level->textNewSkin = Child("NewSkin", window);
        rig.container.BonusLevelConfig.BonusLevel = rig.Info("Bonus_1", bonus);
    }

    // The level scene with its camera rig (targets: one transform, clamps ±(1, 2, 3)).
    void BuildScene() {
        rig.BuildScene();
        GameObject* camObj = GameObject::Create("CameraRig");
        GameObject::Create("Camera", camObj->GetTransform())->AddComponent<eng::Camera>();
        camera = camObj->AddComponent<CameraMoveController>();
        camera->targets = {GameObject::Create("LookAt")->GetTransform()};
        camera->minClamp = {-1, -2, -3};
        camera->maxClamp = {1, 2, 3};
        rig.player->cameraMoveController = camera;
        rig.gc->OnRoomSwitchOn.Subscribe([this](Stage* room) { InjectAll(room->GetGameObject()); });
    }
    void Start() {
        BuildScene();
        rig.world.StepFrames(2);
    }
    // Every component of a tree gets the services it asks for.
    void InjectAll(GameObject* go) {
        for (eng::Component* c : go->GetComponentsInChildren<eng::Component>(true)) {
            Inject(c, &rig.saves);
            Inject(c, &rig.events);
            Inject(c, static_cast<IPopupManager*>(&rig.popups));
            Inject(c, &money);
        }
    }
    // The live bonus stage's component, or nullptr.
    BonusLevel* Live() const {
        Stage* room = rig.Room();
        return room ? room->GetComponent<BonusLevel>() : nullptr;
    }
    int Coins() { return money.SoftMoney(); }

    LevelRig rig;
    MoneyService money{&rig.saves};
    GameObject* bonus = nullptr;
    BonusLevel* level = nullptr;
    ProgressBarBonusl* bar = nullptr;
    CameraMoveController* camera = nullptr;

private:
    GameObject* Child(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, (parent ? parent : bonus)->GetTransform());
    }
    eng::Image* UiImage(const std::string& name, GameObject* parent) {
        GameObject* go = Child(name, parent);
        go->AddComponent<eng::RectTransform>();
        return go->AddComponent<eng::Image>();
    }
};

} // namespace bonustest
