#pragma once
// A level scene built in code for the level-flow tests: the level
// controller with its services over an in-memory store, a player rig with
// a blue and a red hand, the room-complete panel, the losing window, and
// room templates made of a Stage, a standpoint and plain hand targets. The
// templates survive a reload of the level scene ("Game", an empty scene
// here), after which the test builds the scene again (Reloaded).

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/Reflection.h"
#include "engine/platform/SdkEventLog.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "game/boot/SaveClasses.h"
#include "game/framework/EventManager.h"
#include "game/framework/SaveManager.h"
#include "game/integrations/ConsentState.h"
#include "game/level/GameController.h"
#include "game/level/MechTrigger.h"
#include "game/level/MetaGameManager.h"
#include "game/level/Stage.h"
#include "game/meta/PopupManager.h"
#include "game/player/Hand.h"
#include "game/player/HandKeyControls.h"
#include "game/player/PipeFormer.h"
#include "game/player/PlayerController.h"
#include "game/ui/RoomCompletePopup.h"
#include "support/TestWorld.h"

namespace leveltest {

using namespace game;
using eng::GameObject;
using eng::Vector3;

// Fills the injected fields of a component that take this service.
template <class S>
void Inject(eng::Object* obj, S* service) {
    const eng::TypeInfo* type = eng::TypeRegistry::Instance().Of(*obj);
    for (const eng::FieldInfo* f : type->InjectedFields())
        if (f->serviceType == typeid(S)) f->assignService(f->Address(obj), service);
}

// Wires a persistent call to a registered method, as scene data does (Instantiate rewires copies).
template <class... A>
void WireCall(eng::EventList<A...>& list, eng::Object* target, const std::string& method,
              eng::MethodArg arg = {}) {
    eng::WiredCall call;
    call.method = eng::TypeRegistry::Instance().Of(*target)->FindMethod(method);
    call.target = target;
    call.arg = std::move(arg);
    list.AddPersistentListener(target, method,
                               eng::WiredListener<A...>{std::make_shared<const eng::WiredCall>(call)});
}

// The "level_start" / "level_finish" events sent so far, as "start:name" / "finish:name:result:time".
inline std::vector<std::string> LevelEvents() {
    std::vector<std::string> out;
    for (const auto& c : eng::SdkEventLog::Calls()) {
        if (c.call != "ReportEvent") continue;
        const auto& p = c.args["parameters"];
        const std::string message = c.args["message"];
        if (message == "level_start")
            out.push_back("start:" + p["level_name"].get<std::string>());
        else if (message == "level_finish")
            out.push_back("finish:" + p["level_name"].get<std::string>() + ":" +
                          p["result"].get<std::string>() + ":" + std::to_string(p["time"].get<int>()));
    }
    return out;
}

// LevelEvents, then forgets them.
inline std::vector<std::string> TakeLevelEvents() {
    std::vector<std::string> events = LevelEvents();
    eng::SdkEventLog::Clear();
    return events;
}

class LevelRig {
public:
    LevelRig() {
        eng::PlayerPrefs::Store().ResetToMemory();
        eng::SdkEventLog::Clear();
        ConsentState::SkipFlow();
        saves.Initialize();
        world.Assets().AddFileText("scenes/Game.json", R"({"objects": []})");
        container.SetName("TestContainer");
        settings.ContainerConfigs.emplace_back(&container);
        elevator = Template("Elevator", StageType::Loading, 10.0f);
        container.ElevatorLoading = Info("Elevator", elevator);
    }
    ~LevelRig() {
        ConsentState::ResetForTests();
        eng::SdkEventLog::Clear();
        eng::PlayerPrefs::Store().ResetToMemory();
    }

    // ---- designer data ----

    // An inactive room template: Stage, then a standpoint "Point" as its first child.
    GameObject* Template(const std::string& id, StageType type, float length) {
        GameObject* root = GameObject::Create("Room_" + id);
        root->SetActive(false);
        eng::DontDestroyOnLoad(root);
        auto* stage = root->AddComponent<Stage>();
        stage->type = type;
        stage->stageLength = length;
        GameObject::Create("Point", root->GetTransform());
        return root;
    }
    StageInfo* Info(const std::string& id, GameObject* templ) {
        auto info = std::make_unique<StageInfo>();
        info->IdLevel = id;
        info->AnalitycsName = "Name_" + id;
        info->stage = templ;
        infos.push_back(std::move(info));
        return infos.back().get();
    }
    // A hand target on a room template, its hand target point 2 m ahead of the standpoint.
    static MechTrigger* Trigger(GameObject* room, const std::string& name, MechColor color,
                                int priority = 0) {
        GameObject* go = GameObject::Create(name, room->GetTransform());
        go->GetTransform()->SetLocalPosition({color == MechColor::blue ? -1.0f : 1.0f, 1.5f, 2.0f});
        auto* t = go->AddComponent<MechTrigger>();
        t->triggerColor = color;
        t->priority = priority;
        return t;
    }
    // A button: the hand's arrival uses it up, letting go sends the hand home.
    static MechTrigger* Button(GameObject* room, const std::string& name, MechColor color, int priority) {
        MechTrigger* t = Trigger(room, name, color, priority);
        WireCall(t->OnHandConnect, t, "CounterReducer");
        WireCall(t->OnHandReturn, t, "ReturnHand");
        return t;
    }
    // A common room with a blue button ("Blue") and then a red finishing button ("Red").
    GameObject* CommonRoom(const std::string& id, float length = 10.0f) {
        GameObject* room = Template(id, StageType::Common, length);
        Button(room, "Blue", MechColor::blue, 0);
        Button(room, "Red", MechColor::red, 1)->finishTrigger = true;
        container.StageConfig.CommonStageInfos.emplace_back(Info(id, room));
        return room;
    }
    GameObject* FinalRoom(const std::string& id, float length = 10.0f) {
        GameObject* room = Template(id, StageType::Final, length);
        Button(room, "Blue", MechColor::blue, 0);
        Button(room, "Red", MechColor::red, 1)->finishTrigger = true;
        container.StageConfig.FinalStageInfos.emplace_back(Info(id, room));
        return room;
    }
    // Preset levels of the container.
    void Presets(std::vector<MetaLevelsSettings::PresetLevel> presets) {
        container.Levels = std::move(presets);
    }

    // ---- the scene ----

    void BuildScene() {
        if (!_metaReady) {
            meta.Initialize();
            popups.Initialize();
        }
        _metaReady = true;
        GameObject* level = GameObject::Create("Level");
        gc = level->AddComponent<GameController>();
        _built = gc;
        Inject(gc, &saves);
        Inject(gc, &meta);
        Inject(gc, &events);
        Inject(gc, static_cast<IPopupManager*>(&popups));
        gc->currentLevelsconfig = &container;
        gc->elevatorLoading = elevator;
        looseWindow = GameObject::Create("LooseWindow");
        looseWindow->SetActive(false);
        gc->looseRewardWindow = looseWindow;

        GameObject* playerObj = GameObject::Create("Player");
        GameObject::Create("Pivot", playerObj->GetTransform());
        GameObject* body = GameObject::Create("Body", playerObj->GetTransform());
        player = playerObj->AddComponent<PlayerController>();
        playerObj->AddComponent<HandKeyControls>()->player = player;
        player->gameController = gc;
        player->handSpeed = 10.0f;
        player->moveSpeed = 5.0f;
        blue = MakeHand(body, "BlueHand", MechColor::blue, -0.5f);
        red = MakeHand(body, "RedHand", MechColor::red, 0.5f);
        player->blueHand = blue;
        player->redHand = red;
        gc->player = player;

        GameObject* popupObj = GameObject::Create("RoomComplete");
        popup = popupObj->AddComponent<RoomCompletePopup>();
        GameObject* panel = GameObject::Create("Panel", popupObj->GetTransform());
        panel->SetActive(false);
        popup->mainObj = panel;
        next = GameObject::Create("Next", popupObj->GetTransform())->AddComponent<eng::Button>();
        nextDelay = GameObject::Create("NextDelay", popupObj->GetTransform())->AddComponent<eng::Button>();
        popup->close = next;
        popup->closeDelay = nextDelay;
        gc->roomCompletePopup = popup;
    }
    // Builds the scene and runs the frames in which the level is built.
    void Start() {
        BuildScene();
        world.StepFrames(2);
    }
    // The level scene starts again over the same saved data (the services live on).
    void Restart() {
        for (eng::Component* c : {static_cast<eng::Component*>(gc), static_cast<eng::Component*>(player),
                                  static_cast<eng::Component*>(popup)})
            eng::DestroyImmediate(c->GetGameObject());
        eng::DestroyImmediate(looseWindow);
        BuildScene();
    }

    // After Restart or a skip: the frames until the level scene was reloaded, then the scene again;
    // false when it was not reloaded.
    bool Reloaded() {
        for (int i = 0; i < 30 && _built; ++i)
            world.StepFrames(1);
        if (_built) return false;
        BuildScene();
        world.StepFrames(2);
        return true;
    }

    // ---- play ----

    Stage* Room() const { return gc->GetCurrStage(); }
    // The object names of the built rooms, in room order.
    std::vector<std::string> RoomNames() const {
        std::vector<std::string> names;
        for (const auto& room : gc->CurrLevel())
            names.push_back(room->GetGameObject()->GetName());
        return names;
    }
    MechTrigger* Target(const std::string& name) const {
        Stage* room = Room();
        if (!room) return nullptr;
        eng::Transform* t = room->GetTransform()->Find(name);
        return t ? t->GetGameObject()->GetComponent<MechTrigger>() : nullptr;
    }
    // Solves the current room, taps on through the panel and walks to the next one.
    void SolveRoom() {
        gc->StageComplete(0.0f);
        world.StepFrames(1);
        next->Press();
        world.StepSeconds(WalkSeconds());
    }
    float WalkSeconds() const { return 10.0f / player->moveSpeed + 0.5f; }
    StageSaveData& Stages() { return *saves.GetSaveData<StageSaveData>(); }

    eng::test::TestWorld world;
    SaveManager saves{GameSaveClasses()};
    MetaGameManager::Settings settings;
    MetaGameManager meta{&saves, &settings};
    EventManager events;
    PopupManager::Settings popupSettings;
    PopupManager popups{&events, &saves, &popupSettings, &meta};
    MetaLevelsSettings container;
    std::vector<std::unique_ptr<StageInfo>> infos;
    GameObject* elevator = nullptr;
    eng::AnimatorController* handAnimator = nullptr; // given to both hands when set before BuildScene

    GameController* gc = nullptr;
    PlayerController* player = nullptr;
    Hand* blue = nullptr;
    Hand* red = nullptr;
    RoomCompletePopup* popup = nullptr;
    GameObject* looseWindow = nullptr;
    eng::Button* next = nullptr;
    eng::Button* nextDelay = nullptr;

private:
    bool _metaReady = false;
    eng::Ref<GameController> _built; // the controller of the scene built last, gone once it is reloaded

    Hand* MakeHand(GameObject* body, const std::string& name, MechColor color, float x) {
        GameObject* ropeObj = GameObject::Create(name + "Rope", body->GetTransform());
        ropeObj->GetTransform()->SetLocalPosition({x, 1.4f, 0.0f});
        auto* rope = ropeObj->AddComponent<PipeFormer>();
        rope->player = player;
        GameObject* go = GameObject::Create(name, body->GetTransform());
        go->GetTransform()->SetLocalPosition({x, 1.5f, 0.5f});
        if (handAnimator) go->AddComponent<eng::Animator>()->controller = handAnimator;
        auto* hand = go->AddComponent<Hand>();
        hand->player = player;
        hand->color = color;
        hand->rope = rope;
        hand->RopePoint = GameObject::Create("RopePoint", go->GetTransform())->GetTransform();
        return hand;
    }
};

} // namespace leveltest
