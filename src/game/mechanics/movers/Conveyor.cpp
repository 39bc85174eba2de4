/*
 * Moves the tiles from a coroutine that works out one shared offset per pass and then places the
 * tiles in turn. Awake must run first, since it records the start position and gives every tile
 * its slot number. The slots, the belt time and the previous offset outlive a run.
 */
#include "game/mechanics/movers/Conveyor.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/data/DataCheck.h"
#include "engine/routine/Waits.h"

namespace game {

namespace {

// x modulo m, within [0, m).
float FloorMod(float x, float m) {
    float r = x - std::floor(x / m) * m;
    // Rounding can lift a tiny negative x to exactly m, which would lie outside the range; an
    // ordinary one such as -0.25 with m = 1 gives 0.75.
    return r >= m ? 0.0f : r;
}

} // namespace

void Conveyor::Awake() {
    if (!conveyors.empty() && conveyors.front()) _start = conveyors.front()->GetLocalPosition();
    _cid.resize(conveyors.size());
    for (size_t i = 0; i < _cid.size(); ++i)
        _cid[i] = int(i);
}

void Conveyor::Start() { eng::ReportDataIssues(*this); }

std::vector<eng::DataIssue> Conveyor::CheckData() const {
    std::vector<eng::DataIssue> issues;
    if (conveyors.empty()) issues.push_back({"conveyors", "list the belt's tiles in belt order"});
    if (!(tileSize > 0.0f)) issues.push_back({"tileSize", "set it to the length of one tile, above 0"});
    return issues;
}

void Conveyor::MoveTile(int countTile) {
    if (conveyors.empty() || !(tileSize > 0.0f)) return; // bad designer data: reported at start
    StartCoroutine(Moving(countTile));
}

eng::Routine Conveyor::Moving(int countTile) {
    const int tiles = int(std::min(conveyors.size(), _cid.size())); // slots are numbered when created
    int count = 0;
    // Each wrap adds one per tile: with 3 tiles and countTile 3, the first wrap gives 3, which
    // still passes, and the second gives 6, which ends the run. The test comes between passes, so
    // the last wrap still places all its tiles.
    while (count <= countTile) {
        time += eng::Time::fixedDeltaTime();
        const float offset = FloorMod(time * speed, tileSize);
        // Moving forward, the offset only drops when it passes a tile's length, as from 0.9 to
        // 0.1.
        const bool wrapped = offset < _pre;
        _pre = offset;
        for (int i = 0; i < tiles; ++i) {
            if (wrapped) {
                ++count;
                _cid[size_t(i)] = (_cid[size_t(i)] + 1) % tiles;
            }
            co_await eng::WaitForFixedUpdate();
            if (eng::Transform* tile = conveyors[size_t(i)].Get())
                tile->SetLocalPosition(_start + axis * (float(_cid[size_t(i)]) * tileSize + offset));
        }
    }
    OnCompliteMove.Invoke();
}

ENG_REFLECT(Conveyor, eng::Component) {
    ENG_FIELD(OnCompliteMove);
    ENG_FIELD(conveyors);
    ENG_FIELD(axis);
    ENG_FIELD(tileSize);
    ENG_FIELD(speed);
    ENG_METHOD(MoveTile);
}

} // namespace game
