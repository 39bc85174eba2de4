#pragma once
// Rope: a verlet rope between two transforms (or hanging from the first),
// simulated in world space in the fixed step: points joined by segments of a
// rest length, pulled by gravity, ends pinned to their attachments. With
// tearing on, a segment stretched beyond tearResistanceMultiplier times its
// rest length tears (at most tearRate per step) and the rope goes on in
// pieces. A RopeCursor changes the length. A LineRenderer on the rope's
// object draws it (each further piece gets a child line like it). No
// collisions with other bodies.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"
#include "engine/event/EventList.h"

namespace eng {

class LineRenderer;
class Transform;

class Rope : public Component {
    ENG_TYPE(Rope)
public:
    // Designer fields
    Ref<Transform> startAttachment; // empty: this object's transform
    Ref<Transform> endAttachment;   // empty: the far end hangs free
    float restLength = 2.0f;        // at creation
    float resolution = 0.1f;        // segment length the rope is made of
    Vector3 gravity{0.0f, -9.81f, 0.0f};
    float damping = 1.0f; // share of the speed lost per second
    int iterations = 20;
    bool tearingEnabled = false;
    int tearRate = 1;
    float tearResistanceMultiplier = 2.0f;
    EventList<> onTear;

    // Lifecycle
    void Awake() override;
    void LateUpdate() override;

    // Length
    // Rest length of the whole rope (all pieces).
    float RestLength() const;
    // Sets the rest length by growing or shrinking the rope at a place along it (0 = start, 1 = end).
    void SetRestLength(float length, float at = 0.0f);

    // Tearing
    void SetTearing(bool enabled, int rate, float resistanceMultiplier);
    int TornCount() const;

    // Shape (world space)
    const std::vector<Vector3>& Points() const { return _pos; }
    // One polyline per piece, start to end.
    std::vector<std::vector<Vector3>> Lines() const;

    // Frame (the rope phase calls this every fixed step)
    void Simulate(float dt);

private:
    struct Segment {
        int a, b;
        float rest;
        bool torn = false;
    };
    void Build();
    Transform* StartTransform() const;
    void Pin();
    int SegmentAt(float at) const;
    void Split(int segment);
    int Merge(int segment);
    void DrawLines();

    std::vector<Vector3> _pos, _prev;
    std::vector<Segment> _segments;             // in order: segment i joins point i and i + 1
    std::vector<Ref<LineRenderer>> _pieceLines; // lines of the pieces after the first
    bool _built = false;
};

} // namespace eng
