#include "game/player/PipeFormer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/player/Hand.h"
#include "game/player/PlayerController.h"

namespace game {

void PipeFormer::Update() {
    if (!_data.Usable(*this)) return; // bad designer data: stay idle
    Hand* hand = handType == HandTypes::Red ? player->redHand.Get() : player->blueHand.Get();
    if (!hand || !hand->RopePoint) return;
    const eng::Vector3 point = hand->RopePoint->GetPosition() + offset;
    eng::Transform* t = GetTransform();
    // Turning the pipe does not move it: its position is read once, for the aim and the length.
    const eng::Vector3 from = t->GetPosition();
    t->LookAt(point);
    const float divide = scaleDivide != 0.0f ? scaleDivide : 1.0f;
    t->SetLocalScale({1.0f, 1.0f, eng::Vec3::Distance(from, point) / divide});
}

std::vector<eng::DataIssue> PipeFormer::CheckData() const {
    std::vector<eng::DataIssue> issues;
    // A rope that starts hidden (a portal's second rope) is given the rig of the hand that passes.
    if (!player && GetGameObject()->ActiveSelf())
        issues.push_back({"player", "set it to the player rig whose hand the rope follows"});
    return issues;
}

ENG_REFLECT(PipeFormer, eng::Component) {
    ENG_FIELD(player);
    ENG_FIELD(handType);
    ENG_FIELD(offset);
    ENG_FIELD(scaleDivide);
}

} // namespace game
