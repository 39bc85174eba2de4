/*
 * Runs the water of a row of tanks through coroutines that use each tank's maxHeightWater as the
 * target. Pouring goes from StartWater through GetMinHeight to a chain of Fill routines, each
 * starting the next tank's. Stopping goes through GetMinHeight and CheckHeightWater to one Level
 * routine per tank, and SettleCheck decides when the row is at rest. Targets have to be set before
 * Level starts, because it copies its own and gives up once the tank's target differs.
 * _countEvent, shared between rows, keeps the moving and stopped events from repeating.
 */
#include "game/mechanics/water/WaterTankCheckConnected.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/data/DataCheck.h"
#include "engine/routine/Waits.h"
#include "game/level/Stage.h"

namespace game {

namespace {

// Three tolerances: Fill uses the first to see a tank already at its target, Level snaps a tank to
// its target within the second, and SettleCheck counts a tank as arrived within the third.
constexpr float FillSpillDistance = 0.00001f;
constexpr float SnapDistance = 0.007f;
constexpr float SettleDistance = 0.004f;

bool Within(float a, float b, float distance) { return std::fabs(a - b) <= distance; }

} // namespace

void WaterTankCheckConnected::Start() {
    eng::ReportDataIssues(*this);
    // Fill walks the row by index, so this order is the path of the water. Equal priorities keep
    // their listed order, and an unset tank sorts as priority 0 instead of being dereferenced.
    std::stable_sort(waterTanks.begin(), waterTanks.end(), [](const auto& a, const auto& b) {
        return (a ? a->priority : 0) < (b ? b->priority : 0);
    });
    _countEvent = SharedCountEvent();
}

std::vector<eng::DataIssue> WaterTankCheckConnected::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (waterTanks.empty()) issues.push_back({"waterTanks", "list the tanks of the row"});
    for (size_t i = 0; i < waterTanks.size(); ++i)
        if (!waterTanks[i])
            issues.push_back(
                {"waterTanks[" + std::to_string(i) + "]", "set it to a tank of the row, or remove it"});
    return issues;
}

// The flag of the rows of this room: a row started earlier under the same Stage (or, outside any
// room, anywhere in the world outside a room) already holds it.
std::shared_ptr<int> WaterTankCheckConnected::SharedCountEvent() const {
    Stage* stage = GetComponentInParent<Stage>(true);
    std::vector<WaterTankCheckConnected*> rows =
        stage ? stage->GetComponentsInChildren<WaterTankCheckConnected>(true)
              : eng::World::Current()->FindObjectsOfType<WaterTankCheckConnected>(true);
    for (WaterTankCheckConnected* row : rows) {
        // A row that has not started may hold no flag yet and is passed over; if no row offers
        // one, a new flag is made at 0.
        if (row == this || !row->_countEvent) continue;
        if (!stage && row->GetComponentInParent<Stage>(true)) continue; // another room's own
        return row->_countEvent;
    }
    return std::make_shared<int>(0);
}

bool WaterTankCheckConnected::Usable() const {
    return !waterTanks.empty() &&
           std::all_of(waterTanks.begin(), waterTanks.end(), [](const auto& t) { return bool(t); });
}

void WaterTankCheckConnected::GetMinHeight() {
    if (!Usable()) return; // bad designer data: reported at start
    for (const auto& tank : waterTanks) {
        if (!tank->canSpillOut) {
            tank->maxHeightWater = tank->heightTank;
            continue;
        }
        // An open tank's target is not reset, so whatever was set on it beforehand becomes the
        // overflow. In a row of heights 3, 2, 3 whose second tank is open at 1.5, the first is set
        // to 3 and then all three to 1.5.
        const float overflow = tank->maxHeightWater;
        for (const auto& other : waterTanks)
            other->maxHeightWater = overflow;
        return;
    }
}

float WaterTankCheckConnected::CountWater() const {
    float sum = 0.0f;
    for (const auto& tank : waterTanks)
        if (tank) sum += tank->CurrentWater();
    return sum;
}

// Only lowers targets, so GetMinHeight has to restore them first. Heights 1, 3 and 3 sharing 6:
// the share is 2, the short tank keeps 1, and the remaining 5 gives the others 2.5 each.
void WaterTankCheckConnected::CheckHeightWater(float waterHeight) {
    if (!Usable()) return; // bad designer data: reported at start
    std::vector<WaterTank*> byHeight;
    for (const auto& tank : waterTanks)
        byHeight.push_back(tank.Get());
    std::stable_sort(byHeight.begin(), byHeight.end(),
                     [](const WaterTank* a, const WaterTank* b) { return a->heightTank < b->heightTank; });
    float left = waterHeight;
    size_t count = byHeight.size();
    for (WaterTank* tank : byHeight) {
        const float share = left / float(count);
        if (tank->maxHeightWater > share) tank->maxHeightWater = share;
        left -= tank->maxHeightWater;
        --count;
    }
}

void WaterTankCheckConnected::StartWater() {
    if (!Usable()) return; // bad designer data: reported at start
    GetMinHeight();
    // Stops the whole chain of earlier fills, or a tank could be raised by two Fill routines in
    // one frame.
    for (const eng::Coroutine& routine : _waterAddRoutines)
        StopCoroutine(routine);
    eng::AudioManager::Current().PlaySoundAt(eng::Sound<"Water", "rain">, GetTransform(), 0.8f);
    _waterAddRoutines.clear();
    _waterMove = true;
    _waterAddRoutines.push_back(StartCoroutine(Fill(0)));
}

void WaterTankCheckConnected::StartWaterTime(float startTime) {
    StartWater();
    StartCoroutine(StopTimer(startTime));
}

eng::Routine WaterTankCheckConnected::StopTimer(float seconds) {
    // Takes one fixed step off per frame: with a fixed step of 0.02, one second lasts about 50
    // frames.
    while (seconds >= 0.0f) {
        seconds -= eng::Time::fixedDeltaTime();
        co_await eng::NextFrame{};
    }
    OnStopTime.Invoke();
    StopWater();
}

void WaterTankCheckConnected::StopWater() {
    if (!Usable()) return; // bad designer data: reported at start
    eng::AudioManager::Current().StopAllSoundsOfTransform(GetTransform());
    // The Fill routines are not stopped here; with the flag off they add no more water.
    _waterMove = false;
    GetMinHeight();
    CheckHeightWater(CountWater());
    for (size_t i = 0; i < waterTanks.size(); ++i)
        StartCoroutine(Level(i));
    // A Level routine whose tank is exactly at its target ends without a settle check, so a row
    // already level is settled here.
    SettleCheck();
}

void WaterTankCheckConnected::UpdateWater() {
    if (!Usable()) return; // bad designer data: reported at start
    GetMinHeight();
    for (size_t i = 0; i < waterTanks.size(); ++i)
        if (Tank(i)->CurrentWater() > Tank(i)->maxHeightWater) StartCoroutine(Level(i));
}

int& WaterTankCheckConnected::CountEventRef() {
    if (!_countEvent) _countEvent = SharedCountEvent(); // poured into before it started
    return *_countEvent;
}

void WaterTankCheckConnected::RaiseMoving() {
    int& count = CountEventRef();
    if (count != 0) return;
    // Set before the event goes out, so a listener that leads back here does not raise it twice.
    count = 1;
    OnWaterMoving.Invoke();
}

eng::Routine WaterTankCheckConnected::Fill(size_t index) {
    const eng::Ref<WaterTank> tank = waterTanks[index];
    const eng::Ref<WaterTank> last = waterTanks.back();
    if (h == 0) eng::Log::Info("startMove");
    ++h;
    if (Within(tank->CurrentWater(), tank->maxHeightWater, FillSpillDistance) && tank->canSpillOut)
        tank->Spilling(true);
    bool nextStarted = false;
    for (;;) {
        if (!tank || !last) co_return; // the row is being torn down
        if (last->CurrentWater() == last->maxHeightWater) co_return;
        RaiseMoving();
        if (_waterMove) {
            if (tank->CurrentWater() < tank->maxHeightWater) {
                OnChangePlus.Invoke();
                // A step can carry the level past the target: from 0.99 with a step of 0.02 and a
                // target of 1 it reaches 1.01, and an open tank then spills on the next pass.
                tank->SetCurrentWater(tank->CurrentWater() + tank->Step());
            } else if (tank->CurrentWater() > tank->maxHeightWater && tank->canSpillOut) {
                tank->Spilling(true);
            }
            // The next tank is started once, when this level first reaches the hole; both then
            // fill side by side. Its handle is kept so that StartWater can stop it.
            if (!nextStarted && tank->hole.heightHole <= tank->CurrentWater()) {
                nextStarted = true;
                if (index + 1 < waterTanks.size())
                    _waterAddRoutines.push_back(StartCoroutine(Fill(index + 1)));
            }
        }
        co_await eng::NextFrame{};
    }
}

eng::Routine WaterTankCheckConnected::Level(size_t index) {
    const eng::Ref<WaterTank> tank = waterTanks[index];
    const float target = tank->maxHeightWater;
    for (;;) {
        if (!tank || !Usable()) co_return; // the row is being torn down
        if (tank->CurrentWater() == tank->maxHeightWater) {
            if (--h == 0) eng::Log::Info("stopMove");
            co_return;
        }
        if (tank->maxHeightWater != target) co_return; // a newer levelling owns the tank
        RaiseMoving();
        if (h == 0) {
            h = 1;
            eng::Log::Info("moving");
        }
        for (const auto& other : waterTanks)
            if (other->canSpillOut) other->Spilling(true);
        // A step lands on the target rather than passing it: a step wider than the snap distance
        // would otherwise swing round the target for ever.
        if (tank->CurrentWater() < target) {
            tank->SetCurrentWater(std::min(tank->CurrentWater() + tank->Step(), target));
        } else {
            OnChangeMinus.Invoke();
            tank->SetCurrentWater(std::max(tank->CurrentWater() - tank->Step(), target));
        }
        if (Within(tank->CurrentWater(), target, SnapDistance)) {
            tank->SetCurrentWater(target);
            SettleCheck();
        }
        co_await eng::NextFrame{};
    }
}

void WaterTankCheckConnected::SettleCheck() {
    if (!Usable()) return; // the row is being torn down
    bool settled = true;
    for (const auto& tank : waterTanks) {
        // A near tank is put exactly on its target even while others are still on their way; the
        // stop event and the end of the spilling wait for the whole row.
        if (Within(tank->CurrentWater(), tank->maxHeightWater, SettleDistance))
            tank->SetCurrentWater(tank->maxHeightWater);
        else
            settled = false;
    }
    if (!settled) return;
    int& count = CountEventRef();
    if (count != 0) {
        count = 0;
        OnWaterStopMoving.Invoke();
    }
    for (const auto& tank : waterTanks)
        tank->Spilling(false);
}

ENG_REFLECT(WaterTankCheckConnected, eng::Component) {
    ENG_FIELD(waterTanks);
    ENG_FIELD(OnStopTime);
    ENG_FIELD(OnChangePlus);
    ENG_FIELD(OnChangeMinus);
    ENG_FIELD(OnWaterMoving);
    ENG_FIELD(OnWaterStopMoving);
    ENG_METHOD(GetMinHeight);
    ENG_METHOD(CheckHeightWater);
    ENG_METHOD(StartWater);
    ENG_METHOD(StartWaterTime);
    ENG_METHOD(StopWater);
    ENG_METHOD(UpdateWater);
}

} // namespace game
