#pragma once
// OpeningZone: the content of a hub room. Shown (bought), its furniture is
// on, the walls that keep the avatar out are off and OnOpenZoneEvent is
// raised, so its doors open; a room bought on an earlier visit raises it
// again every time the hub starts. The dissolving mask around it ("_Cutoff"
// of its renderers' materials: 1 shown, 0 gone) is cleared at once for a
// bought room and dissolved by OpenAnimation when the avatar walks in.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/Event.h"
#include "game/meta/IShop.h"

namespace eng {
class GameObject;
class Renderer;
} // namespace eng

namespace game {

class OpeningZone : public eng::Component, public IShop {
    ENG_TYPE(OpeningZone)
public:
    static constexpr const char* CutoffProperty = "_Cutoff";
    static constexpr float DissolveSeconds = 1.2f;

    using OpenZoneAction = eng::Event<>;

    // Designer data
    std::vector<eng::Ref<eng::Renderer>> outsideMask;
    std::vector<eng::Ref<eng::GameObject>> blockColliders;
    std::vector<eng::Ref<eng::GameObject>> models;
    // Raised whenever the room is shown; its doors listen.
    OpenZoneAction OnOpenZoneEvent;

    // IShop
    void Initialize(bool isSold) override;

    // Wired operations
    // Shows the room (bound to its pad's sold event).
    void OnOpenZone();
    // Dissolves the mask in 1.2 s.
    void OpenAnimation();

private:
    void SetMask(float cutoff);
    void ShowZone(bool show);
};

} // namespace game
