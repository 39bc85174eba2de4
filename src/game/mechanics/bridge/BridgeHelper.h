#pragma once
// BridgeHelper: the rail-bridge puzzle of a room. Three bridges slide along
// one rail of slots; the room's two controls choose the next bridge
// (SelectNext) and lower, move or raise the chosen one (UseBridge). A
// lowered bridge that comes to rest on a drop slot gets a box from
// cubeSpawner, which its box zone catches, and drives home; once every
// bridge has taken its box, OnAllBoxDroped is raised.
//
// The rules are BridgeRules; this component shows them with tweens (turns
// of ±100 degrees about the body's own z axis in 1 s, slides of 1 s, the
// drive home in 1 s after 0.5 s). The bridges and slots set here are the
// state the room starts in.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"
#include "game/mechanics/bridge/BridgeRules.h"

namespace eng {
class Material;
class Renderer;
class Rigidbody;
} // namespace eng

namespace game {

class BoxTriggerKinematic;
class ObjectSpawner;

class BridgeHelper : public eng::Component, private BridgeRules::Show {
    ENG_TYPE(BridgeHelper)
public:
    // A slot of the rail.
    struct BridgesPos : eng::Record {
        ENG_TYPE(BridgesPos)
    public:
        eng::Vector3 Position{0, 0, 0}; // local position of a bridge standing here
        bool IsEmpty = true;            // no lowered bridge stands here
        bool DropBoxPos = false;        // a lowered bridge that comes to rest here gets a box
    };
    struct Bridge : eng::Record {
        ENG_TYPE(Bridge)
    public:
        eng::Ref<eng::Transform> BridgeTransform; // slides along the rail
        eng::Ref<eng::Rigidbody> BridgeRig;       // turns to lower or raise the bridge
        eng::Ref<eng::Material> defaultMaterial;
        eng::Ref<eng::Renderer> bridgeRenderer; // shows the choice
        int StartPos = 0;                       // home slot
        int CurPos = 0;
        bool IsUp = true;
        bool DirectionForward = true;
        bool HasBox = false;
        bool CanSelect = true;
        int CicleCount = 0;
        eng::Ref<BoxTriggerKinematic> BoxTrigger; // catches the box on the bridge
    };

    // Designer data
    eng::EventList<> OnAllBoxDroped;
    std::vector<Bridge> bridges;
    std::vector<BridgesPos> bridgesPoses;
    eng::Ref<eng::Material> bridgeSelectedMaterial;
    eng::Ref<ObjectSpawner> cubeSpawner; // drops the boxes

    // Lifecycle
    void Start() override;
    std::vector<eng::DataIssue> CheckData() const override;

    // Controls
    void SelectNext();
    void UseBridge();

    // Queries
    const BridgeRules& Rules() const { return _rules; }
    // The rules in the state the designer data sets, showing on `show` (tests: with other mends).
    BridgeRules StartingRules(BridgeRules::Show* show) const;
    BridgeRules StartingRules(BridgeRules::Show* show, BridgeRules::Mends mends) const;

private:
    // Show
    void Turn(int bridge, bool lower) override;
    void Slide(int bridge, int slot) override;
    void DriveHome(int bridge) override;
    void DropBox(int bridge) override;
    void ReleaseBoxes(int bridge) override;
    void Highlight(int bridge, bool chosen) override;
    void AllBoxesDropped() override;

    BridgeRules _rules;
    bool _ready = false;
};

} // namespace game
