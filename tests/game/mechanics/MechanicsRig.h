#pragma once
// One room of the level-flow rig, furnished by each test with trigger kinds
// and props before the level starts; the hands then play it for real.

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/level/LevelTestRig.h"

namespace mechtest {

using namespace leveltest;

class RoomRig {
public:
    RoomRig() {
        room = rig.Template("Room", StageType::Common, 10.0f);
        rig.container.StageConfig.CommonStageInfos.emplace_back(rig.Info("Room", room));
        rig.Presets({{{"Room"}, ""}});
    }

    // A target of kind T on the room template, 2 m ahead on its hand's side (before Start).
    template <class T>
    T* Add(const std::string& name, MechColor color, int priority = 0, eng::GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create(name, (parent ? parent : room)->GetTransform());
        go->GetTransform()->SetLocalPosition({color == MechColor::blue ? -1.0f : 1.0f, 1.5f, 2.0f});
        T* t = go->template AddComponent<T>();
        t->triggerColor = color;
        t->priority = priority;
        return t;
    }
    // A plain object on the room template.
    GameObject* Object(const std::string& name, eng::GameObject* parent = nullptr) {
        return GameObject::Create(name, (parent ? parent : room)->GetTransform());
    }

    void Start() { rig.Start(); }
    // The live copy of a template object in the running room.
    template <class T>
    T* Live(const std::string& path) const {
        eng::Transform* t = rig.Room()->GetTransform()->Find(path);
        return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
    }
    GameObject* LiveObject(const std::string& path) const {
        eng::Transform* t = rig.Room()->GetTransform()->Find(path);
        return t ? t->GetGameObject() : nullptr;
    }
    bool InPlay(const MechTrigger* t) const {
        for (const auto& ref : rig.Room()->mechTriggers)
            if (ref.Get() == t) return true;
        return false;
    }
    Hand* HandOf(MechColor color) const { return color == MechColor::blue ? rig.blue : rig.red; }
    // Presses a hand and waits until it is attached to `target` (or `seconds` ran out).
    bool Reach(Hand* hand, const MechTrigger* target, float seconds = 1.0f) {
        hand->DownHand();
        for (float t = 0; t < seconds; t += rig.world.FrameDt()) {
            rig.world.StepFrames(1);
            if (target->ConnectedHand() == hand) return true;
        }
        return false;
    }
    void Step(float seconds) { rig.world.StepSeconds(seconds); }

    LevelRig rig;
    GameObject* room = nullptr;
};

} // namespace mechtest
