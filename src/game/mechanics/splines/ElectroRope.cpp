/*
 * Keeps a FollowSpline running by calling StartMoving from its OnFinish, and lets callers add or
 * clear listeners on that same event. The restart is itself a listener added in code, so
 * RemoveAllLis also ends the loop: the run going on finishes and no other follows.
 */
#include "game/mechanics/splines/ElectroRope.h"

#include "engine/core/WeakCallback.h"
#include "engine/data/DataCheck.h"

namespace game {

std::vector<eng::DataIssue> ElectroRope::CheckData() const {
    if (!follow) return {{"follow", "set it to the FollowSpline that carries the current"}};
    return {};
}

void ElectroRope::Start() {
    if (!eng::ReportDataIssues(*this)) return; // bad designer data: stay idle
    if (!_isLoop) return;
    follow->StartMoving();
    follow->OnFinish.AddListener(eng::WeakCallback(this, [](ElectroRope& self) {
        if (FollowSpline* f = self.follow.Get()) f->StartMoving();
    }));
}

void ElectroRope::RemoveAllLis() {
    if (FollowSpline* f = follow.Get()) f->OnFinish.RemoveAllListeners();
}

// Each call adds one more listener, so after two calls Addcall fires twice per finish.
void ElectroRope::AddLis() {
    if (FollowSpline* f = follow.Get())
        f->OnFinish.AddListener(eng::WeakCallback(this, [](ElectroRope& self) { self.Addcall.Invoke(); }));
}

ENG_REFLECT(ElectroRope, eng::Component) {
    ENG_FIELD(follow);
    ENG_FIELD(Addcall);
    ENG_FIELD(_isLoop);
    ENG_METHOD(RemoveAllLis);
    ENG_METHOD(AddLis);
}

} // namespace game
