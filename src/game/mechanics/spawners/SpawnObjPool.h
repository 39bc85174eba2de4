#pragma once
// SpawnObjPool: a dispenser that mixes trash with the objects a room needs.
// Each step (Spawn, wired to a button) throws out one piece of trash, or,
// once countObjNeedSpawn trash pieces have come, the next needed object,
// which flies into its place. After the last needed object both hands go
// home, 50 more pieces of trash pour out 0.1 s apart, and OnBridgeCom, then
// OnTrashSpawn, are raised. Once the collector has cleared the trash
// (spawnCassete), every further step sends the hands home and raises
// OnSpawnCassete.
//
// dispensing -> all given out (bridgeComplite) -> trash cleared (spawnCassete)

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "engine/routine/Routine.h"

namespace eng {
class GameObject;
}

namespace game {

class Stage;

class SpawnObjPool : public eng::Component {
    ENG_TYPE(SpawnObjPool)
public:
    // Designer data
    std::vector<eng::Ref<eng::GameObject>>
        necessaryObjects;                            // given out in order (each with RandomFallAtPosition)
    std::vector<eng::Ref<eng::Object>> trashObjects; // trash templates (prefab assets or objects)
    eng::Ref<eng::Transform> spawnPoint;             // parent of spawned trash
    int countObjNeedSpawn = 3;                       // trash pieces still due before the next needed object
    float waitTime = 1.0f;                           // cooldown after a piece of trash
    eng::Ref<Stage> _curStage;                       // the room whose hands are sent home
    eng::EventList<> OnBridgeCom;                    // the last needed object was given out
    eng::EventList<> OnTrashSpawn;                   // the 50 pieces after it are out
    int _callCount = 1;                              // how often the last object may pour out the 50
    bool bridgeComplite = false;                     // every needed object given out
    bool spawnCassete = false;                       // written by the collector: it holds nothing more
    eng::EventList<> OnSpawnCassete;

    static constexpr int PourCount = 50;
    static constexpr float PourInterval = 0.1f;

    // Lifecycle
    // Names the designer-data problems once; the dispenser works on with what it has.
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Operations
    // One dispensing step.
    void Spawn();

    // Queries
    bool Waiting() const { return _waiting; }

private:
    void SpawnTrashPiece();
    void GiveNeededObject();
    void ReturnHands();
    // One trash template from the pool under spawnPoint (nullptr when there is none).
    eng::GameObject* TakeTrash();
    eng::Routine Cooldown();
    eng::Routine SpawnTrash(int count);

    bool _waiting = false;
};

} // namespace game
