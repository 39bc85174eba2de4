#pragma once
// Spline: a smooth curve through its nodes, in the local space of its
// object. Catmull-Rom runs through the node positions; Bezier also uses each
// node's direction point as the handle leaving it (mirrored as the handle
// arriving). Samples give a local position and a rotation facing along the
// curve, with the node ups blended. Positions along the curve are given in
// node units (0 = first node, NodeCount() - 1 = last) or as a distance,
// measured through an arc-length table built when the nodes change.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/data/Reflection.h"

namespace eng {

struct SplineNode : Record {
    ENG_TYPE(SplineNode)
public:
    SplineNode() = default;
    SplineNode(Vector3 p, Vector3 d)
        : position(p)
        , direction(d) {}
    Vector3 position{0, 0, 0};
    Vector3 direction{0, 0, 1}; // Bezier: the handle point leaving the node
    Vector3 up{0, 1, 0};
};

struct SplineSample {
    Vector3 location{0, 0, 0}; // local position
    Vector3 tangent{0, 0, 1};  // unit direction of travel
    Vector3 up{0, 1, 0};
    Quaternion rotation{1, 0, 0, 0}; // forward along the tangent, up towards `up`
    float distance = 0.0f;           // from the start, along the curve
};

class Spline : public Component {
    ENG_TYPE(Spline)
public:
    enum class Mode { CatmullRom = 0, Bezier = 1 };

    // Designer fields (call Refresh after changing them from code)
    std::vector<SplineNode> nodes;
    Mode mode = Mode::CatmullRom;

    // Shape
    int NodeCount() const { return int(nodes.size()); }
    // Length along the curve.
    float Length() const;
    // Rebuilds the arc-length table from the nodes.
    void Refresh() { _dirty = true; }

    // Sampling (positions are clamped to the curve)
    SplineSample GetSample(float nodePosition) const;
    SplineSample GetSampleAtDistance(float distance) const;

private:
    // Segments are sampled this finely for the arc-length table.
    static constexpr int StepsPerSegment = 32;
    void Build() const;
    void Evaluate(int segment, float t, Vector3& position, Vector3& tangent) const;
    SplineSample Make(int segment, float t, float distance) const;

    mutable std::vector<float> _arc; // distance at each table step; StepsPerSegment per segment
    mutable float _length = 0.0f;
    mutable bool _dirty = true;
    mutable size_t _builtFor = 0; // node count the table was built for
};

} // namespace eng
