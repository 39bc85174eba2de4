/*
 * Evaluates a piecewise cubic curve and converts between node positions and distances along it.
 * Both sampling calls first let Build refresh the cached arc-length table if needed, then reduce
 * their input to a segment and a parameter t from 0 to 1, which Make turns into a full sample
 * through Evaluate. The cache is mutable, so const calls such as Length may rebuild it.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

namespace eng {

ENG_REFLECT(SplineNode, eng::Record) {
    ENG_FIELD(position);
    ENG_FIELD(direction);
    ENG_FIELD(up);
}

ENG_REFLECT(Spline, eng::Component) {
    ENG_FIELD(nodes);
    ENG_FIELD(mode);
}

// Needs a segment from 0 to the node count minus 2. The tangent is the raw derivative in t, so its
// length varies and may be zero; Make normalizes it.
void Spline::Evaluate(int segment, float t, Vector3& position, Vector3& tangent) const {
    const int last = int(nodes.size()) - 1;
    const Vector3& p1 = nodes[size_t(segment)].position;
    const Vector3& p2 = nodes[size_t(segment + 1)].position;
    Vector3 a, b, c, d; // position = a t^3 + b t^2 + c t + d
    if (mode == Mode::Bezier) {
        Vector3 h1 = nodes[size_t(segment)].direction;
        // Mirrors the next node's handle point through that node. With p2 at x = 10 and its
        // direction at 12, h2 is 20 - 12 = 8, so the curve arrives and leaves with the same slope,
        // 3 * 2 = 6.
        Vector3 h2 = 2.0f * p2 - nodes[size_t(segment + 1)].direction;
        a = -p1 + 3.0f * h1 - 3.0f * h2 + p2;
        b = 3.0f * p1 - 6.0f * h1 + 3.0f * h2;
        c = -3.0f * p1 + 3.0f * h1;
        d = p1;
    } else {
        // The ends continue straight on, so the curve still passes every node.
        Vector3 p0 = segment > 0 ? nodes[size_t(segment - 1)].position : 2.0f * p1 - p2;
        Vector3 p3 = segment + 2 <= last ? nodes[size_t(segment + 2)].position : 2.0f * p2 - p1;
        a = 0.5f * (-p0 + 3.0f * p1 - 3.0f * p2 + p3);
        b = 0.5f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3);
        c = 0.5f * (-p0 + p2);
        d = p1;
    }
    position = ((a * t + b) * t + c) * t + d;
    tangent = (3.0f * a * t + 2.0f * b) * t + c;
}

void Spline::Build() const {
    // A changed node count triggers a rebuild by itself; moving a node in place is noticed only
    // through Refresh.
    if (!_dirty && _builtFor == nodes.size()) return;
    _dirty = false;
    _builtFor = nodes.size();
    _arc.clear();
    _length = 0.0f;
    if (nodes.size() < 2) return;
    const int segments = int(nodes.size()) - 1;
    // One entry per step plus the leading zero: 3 nodes give 2 * 32 + 1 = 65.
    _arc.reserve(size_t(segments * StepsPerSegment + 1));
    _arc.push_back(0.0f);
    Vector3 prev = nodes.front().position, tangent;
    for (int s = 0; s < segments; ++s)
        for (int k = 1; k <= StepsPerSegment; ++k) {
            Vector3 p;
            Evaluate(s, float(k) / StepsPerSegment, p, tangent);
            _length += glm::length(p - prev);
            _arc.push_back(_length);
            prev = p;
        }
}

float Spline::Length() const {
    Build();
    return _length;
}

SplineSample Spline::Make(int segment, float t, float distance) const {
    SplineSample s;
    Vector3 tangent;
    Evaluate(segment, t, s.location, tangent);
    s.tangent = Vec3::Normalized(tangent);
    // The derivative vanishes where a Bezier handle sits on its node, for instance; the straight
    // line between the nodes then gives the direction.
    if (s.tangent == Vec3::zero)
        s.tangent = Vec3::Normalized(nodes[size_t(segment + 1)].position - nodes[size_t(segment)].position);
    if (s.tangent == Vec3::zero) s.tangent = Vec3::forward;
    Vector3 up =
        Vec3::Normalized(Vec3::LerpUnclamped(nodes[size_t(segment)].up, nodes[size_t(segment + 1)].up, t));
    s.up = up == Vec3::zero ? Vec3::up : up;
    s.rotation = Quat::LookRotation(s.tangent, s.up);
    s.distance = distance;
    return s;
}

SplineSample Spline::GetSample(float nodePosition) const {
    if (nodes.empty()) return {};
    if (nodes.size() == 1) {
        SplineSample s;
        s.location = nodes[0].position;
        s.up = nodes[0].up;
        return s;
    }
    Build();
    const int segments = int(nodes.size()) - 1;
    if (std::isnan(nodePosition)) nodePosition = 0.0f; // a bad computed position must not index off the nodes
    float u = std::clamp(nodePosition, 0.0f, float(segments));
    // The last node starts no segment: with 3 nodes, position 2 becomes segment 1 with t = 1.
    int segment = std::min(int(u), segments - 1);
    float t = u - float(segment);
    // The distance for the sample, from the table (exact at table steps).
    float f = t * StepsPerSegment;
    // At t = 1, f is 32 but the step is capped at 31 and within becomes 1, so _arc[i + 1] stays
    // inside the table.
    size_t i = size_t(segment * StepsPerSegment) + std::min(size_t(f), size_t(StepsPerSegment - 1));
    float within = f - std::floor(std::min(f, float(StepsPerSegment - 1)));
    float distance = _arc[i] + (_arc[i + 1] - _arc[i]) * std::min(within, 1.0f);
    return Make(segment, t, distance);
}

SplineSample Spline::GetSampleAtDistance(float distance) const {
    // Below two nodes the table is empty and must not be searched.
    if (nodes.size() < 2) return GetSample(0.0f);
    Build();
    if (std::isnan(distance)) distance = 0.0f;
    float d = std::clamp(distance, 0.0f, _length);
    // The table step holding d, then the parameter in it by linear blend.
    size_t i = size_t(std::upper_bound(_arc.begin(), _arc.end(), d) - _arc.begin());
    // upper_bound finds the first entry beyond d, so the step begins one earlier. At the full
    // length it returns the end; with 33 entries, 33 is clamped to 32 and gives step 31.
    i = std::clamp<size_t>(i, 1, _arc.size() - 1) - 1;
    float span = _arc[i + 1] - _arc[i];
    float f = span > 0.0f ? (d - _arc[i]) / span : 0.0f;
    int segment = int(i / StepsPerSegment);
    float t = (float(i % StepsPerSegment) + f) / StepsPerSegment;
    return Make(segment, t, d);
}

} // namespace eng
