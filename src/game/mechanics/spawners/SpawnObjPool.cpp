/*
 * Spawn is the single entry point and chooses between a piece of trash, the next needed object and
 * the closing event. The choice rests on necessaryObjects, countObjNeedSpawn and two flags:
 * bridgeComplite, set here, and spawnCassete, written by GetObjOnTrigger. Two coroutines run
 * beside it: Cooldown, which blocks further steps after a piece of trash, and SpawnTrash, which
 * pours the final batch and does not block them.
 */
#include "game/mechanics/spawners/SpawnObjPool.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/data/DataCheck.h"
#include "engine/physics/Rigidbody.h"
#include "engine/pool/ObjectPool.h"
#include "engine/routine/Waits.h"
#include "game/level/Stage.h"
#include "game/mechanics/spawners/RandomFallAtPosition.h"

namespace game {

void SpawnObjPool::Start() { eng::ReportDataIssues(*this); }

std::vector<eng::DataIssue> SpawnObjPool::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (trashObjects.empty())
        issues.push_back({"trashObjects", "add the trash templates; without them trash steps spawn nothing"});
    // Empty slots are reported one by one, yet they stay in the list; TakeTrash returns nullptr
    // when it draws one.
    for (size_t i = 0; i < trashObjects.size(); ++i)
        if (!trashObjects[i])
            issues.push_back(
                {"trashObjects[" + std::to_string(i) + "]", "set it to a trash template or remove it"});
    if (!spawnPoint) issues.push_back({"spawnPoint", "set it to the transform the trash comes out of"});
    for (size_t i = 0; i < necessaryObjects.size(); ++i) {
        const std::string field = "necessaryObjects[" + std::to_string(i) + "]";
        if (!necessaryObjects[i])
            issues.push_back({field, "set it to an object of the room or remove it"});
        else if (!necessaryObjects[i]->GetComponent<RandomFallAtPosition>())
            issues.push_back({field, "add a RandomFallAtPosition to it so it flies into place; it is shown "
                                     "where it stands"});
    }
    return issues;
}

void SpawnObjPool::Spawn() {
    if (_waiting) return; // cooldown after a piece of trash
    // With the default count of 3 and two needed objects, the steps give three pieces of trash,
    // the first object, one piece of trash and the second object. After that the empty list alone
    // keeps every step on this branch.
    if (necessaryObjects.empty() || countObjNeedSpawn > 0) {
        // Both flags are needed: the collector may run empty, and set spawnCassete, while needed
        // objects are still to come.
        if (bridgeComplite && spawnCassete) {
            ReturnHands();
            OnSpawnCassete.Invoke();
            return;
        }
        SpawnTrashPiece();
        return;
    }
    GiveNeededObject();
}

void SpawnObjPool::SpawnTrashPiece() {
    --countObjNeedSpawn;
    // The count has dropped and the cooldown follows even if no trash came, so missing templates
    // do not hold back the needed objects.
    if (eng::GameObject* trash = TakeTrash())
        if (auto* body = trash->GetComponent<eng::Rigidbody>())
            body->AddForce({eng::Random::Value(), eng::Random::Value(), eng::Random::Value()},
                           eng::ForceMode::Impulse);
    _waiting = true;
    StartCoroutine(Cooldown());
}

eng::Routine SpawnObjPool::Cooldown() {
    co_await eng::WaitForSeconds(waitTime);
    _waiting = false;
}

void SpawnObjPool::GiveNeededObject() {
    eng::Ref<eng::GameObject> next = necessaryObjects.front();
    necessaryObjects.erase(necessaryObjects.begin());
    // From the second needed object on, a single piece of trash comes in between.
    countObjNeedSpawn = 1;
    // The entry is already off the list, so an object that was destroyed costs one step and does
    // not block those behind it.
    if (eng::GameObject* go = next.Get()) {
        go->SetActive(true);
        if (auto* fall = go->GetComponent<RandomFallAtPosition>()) fall->Fall();
    }
    if (!necessaryObjects.empty()) return;
    bridgeComplite = true;
    // With _callCount at 0 the last object is still given out and bridgeComplite set, but the
    // hands are not sent home, nothing pours and OnBridgeCom is not raised.
    if (_callCount <= 0) return;
    ReturnHands();
    // The pour runs on its own: OnBridgeCom does not wait for it, while OnTrashSpawn comes about
    // 50 * 0.1 = 5 s later.
    StartCoroutine(SpawnTrash(PourCount));
    OnBridgeCom.Invoke();
    --_callCount;
}

eng::Routine SpawnObjPool::SpawnTrash(int count) {
    // Without templates the routine ends here and OnTrashSpawn is not raised.
    if (trashObjects.empty()) co_return;
    for (int i = 0; i < count; ++i) {
        TakeTrash();
        co_await eng::WaitForSeconds(PourInterval);
    }
    OnTrashSpawn.Invoke();
}

eng::GameObject* SpawnObjPool::TakeTrash() {
    if (trashObjects.empty()) return nullptr;
    const eng::Object* templ = trashObjects[size_t(eng::Random::Range(0, int(trashObjects.size())))].Get();
    if (!templ) return nullptr;
    return eng::ObjectPool::Current().Spawn(templ, spawnPoint.Get());
}

void SpawnObjPool::ReturnHands() {
    Stage* stage = _curStage.Get();
    if (!stage) return;
    stage->ReturnBlueHand();
    stage->ReturnRedHand();
}

ENG_REFLECT(SpawnObjPool, eng::Component) {
    ENG_FIELD(necessaryObjects);
    ENG_FIELD(trashObjects);
    ENG_FIELD(spawnPoint);
    ENG_FIELD(countObjNeedSpawn);
    ENG_FIELD(waitTime);
    ENG_FIELD(_curStage);
    ENG_FIELD(OnBridgeCom);
    ENG_FIELD(OnTrashSpawn);
    ENG_FIELD(_callCount);
    ENG_FIELD(bridgeComplite);
    ENG_FIELD(spawnCassete);
    ENG_FIELD(OnSpawnCassete);
    ENG_METHOD(Spawn);
}

} // namespace game
