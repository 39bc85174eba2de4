/*
 * Passes a length change to the assigned rope, or else to one on the same object, at the cursor's
 * position; with neither, it logs an error and changes nothing.
 */
#include "engine/rope/RopeCursor.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/rope/Rope.h"

namespace eng {

ENG_REFLECT(RopeCursor, eng::Component) {
    ENG_FIELD(rope);
    ENG_FIELD(cursorMu);
    ENG_METHOD(ChangeLength);
}

void RopeCursor::ChangeLength(float newLength) {
    Rope* r = rope ? rope.Get() : GetComponent<Rope>();
    if (!r) {
        Log::Error("RopeCursor on '" + GetGameObject()->GetName() +
                   "': no rope; set one or put it on the rope's object");
        return;
    }
    r->SetRestLength(newLength, cursorMu);
}

} // namespace eng
