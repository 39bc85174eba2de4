/*
 * Simulates a rope as points joined by segments, each with a rest length, and draws it through
 * LineRenderers. Build lays out the points; Simulate moves them, pulls the segments back toward
 * their rest lengths and may tear some; LateUpdate draws the result. SetRestLength changes the
 * length at one place by merging or splitting segments there. Segment i joins points i and i + 1,
 * and Split and Merge renumber to keep it so. A torn segment stays in the list as a gap between
 * two pieces.
 */
#include "engine/rope/Rope.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/LineRenderer.h"
#include "engine/rope/RopeModule.h"

namespace eng {

ENG_REFLECT(Rope, eng::Component) {
    ENG_FIELD(startAttachment);
    ENG_FIELD(endAttachment);
    ENG_FIELD(restLength);
    ENG_FIELD(resolution);
    ENG_FIELD(gravity);
    ENG_FIELD(damping);
    ENG_FIELD(iterations);
    ENG_FIELD(tearingEnabled);
    ENG_FIELD(tearRate);
    ENG_FIELD(tearResistanceMultiplier);
    ENG_FIELD(onTear);
}

namespace {
constexpr float MinLength = 0.01f;
// More points than this cost more than they show (and bad data must not exhaust memory).
constexpr int MaxSegments = 2000;
} // namespace

void Rope::Awake() {
    RopeModule::Of(*GetGameObject()->GetWorld()).Register(this);
    Build();
}

void Rope::LateUpdate() { DrawLines(); }

void Rope::DrawLines() {
    auto* line = GetComponent<LineRenderer>();
    if (!line) return;
    std::vector<std::vector<Vector3>> lines = Lines();
    line->useWorldSpace = true;
    line->SetPositions(lines.empty() ? std::vector<Vector3>{} : lines[0]);
    for (size_t k = 1; k < lines.size(); ++k) {
        // The first piece uses the rope's own LineRenderer and each further one a child object,
        // made when first needed or when its reference is empty. The look is copied only then, so
        // later changes to the rope's line do not reach existing pieces.
        if (_pieceLines.size() < k || !_pieceLines[k - 1]) {
            GameObject* piece = GameObject::Create("Rope piece " + std::to_string(k), GetTransform());
            auto* copy = piece->AddComponent<LineRenderer>();
            copy->startWidth = line->startWidth;
            copy->endWidth = line->endWidth;
            copy->startColor = line->startColor;
            copy->endColor = line->endColor;
            copy->sharedMaterials = line->sharedMaterials;
            if (_pieceLines.size() < k)
                _pieceLines.emplace_back(copy);
            else
                _pieceLines[k - 1] = Ref<LineRenderer>(copy);
        }
        LineRenderer* piece = _pieceLines[k - 1].Get();
        piece->useWorldSpace = true;
        piece->SetPositions(lines[k]);
    }
}

Transform* Rope::StartTransform() const { return startAttachment ? startAttachment.Get() : GetTransform(); }

void Rope::Build() {
    _built = true;
    if (resolution <= 0.0f) {
        Log::Error("Rope on '" + GetGameObject()->GetName() + "': resolution must be above 0; using 0.1");
        resolution = 0.1f;
    }
    float length = std::max(restLength, MinLength);
    if (!std::isfinite(length) || length / resolution > float(MaxSegments)) {
        if (!std::isfinite(length)) length = restLength = 2.0f;
        // The coarsest step that just fits the cap: 500 long at 0.1 would need 5000 segments, so
        // the resolution becomes 500 / 2000 = 0.25.
        float coarser = length / float(MaxSegments);
        Log::Error("Rope on '" + GetGameObject()->GetName() + "': restLength " + std::to_string(length) +
                   " at resolution " + std::to_string(resolution) + " makes more than " +
                   std::to_string(MaxSegments) + " segments; using resolution " + std::to_string(coarser));
        resolution = coarser;
    }
    // Rounded to whole segments, which then share the length evenly so that the total is exact:
    // 0.26 at resolution 0.1 gives 3 segments of about 0.087.
    int count = std::max(1, int(std::lround(length / resolution)));
    Vector3 a = StartTransform()->GetPosition();
    Vector3 b = endAttachment ? endAttachment->GetPosition() : a + Vector3{0, -length, 0};
    _pos.clear();
    _segments.clear();
    for (int i = 0; i <= count; ++i)
        _pos.push_back(Vec3::LerpUnclamped(a, b, float(i) / float(count)));
    // Velocity is the difference between the two position lists, so equal lists start the rope at
    // rest.
    _prev = _pos;
    for (int i = 0; i < count; ++i)
        _segments.push_back({i, i + 1, length / float(count)});
}

// Torn segments count too, so tearing does not change the total that SetRestLength works from.
float Rope::RestLength() const {
    float total = 0.0f;
    for (const Segment& s : _segments)
        total += s.rest;
    return total;
}

int Rope::TornCount() const {
    return int(std::count_if(_segments.begin(), _segments.end(), [](const Segment& s) { return s.torn; }));
}

void Rope::SetTearing(bool enabled, int rate, float resistanceMultiplier) {
    tearingEnabled = enabled;
    tearRate = rate;
    tearResistanceMultiplier = resistanceMultiplier;
}

int Rope::SegmentAt(float at) const {
    if (_segments.empty()) return -1;
    // Maps 0..1 along the segments: with 10 of them, 0.35 picks index 3, and 1 would give 10,
    // which the clamp brings back to 9.
    int i = std::clamp(int(Mathf::Clamp01(at) * float(_segments.size())), 0, int(_segments.size()) - 1);
    // A torn segment cannot change length; take the nearest whole one.
    for (int d = 0; d < int(_segments.size()); ++d) {
        if (i + d < int(_segments.size()) && !_segments[size_t(i + d)].torn) return i + d;
        if (i - d >= 0 && !_segments[size_t(i - d)].torn) return i - d;
    }
    return -1;
}

// Pays out one resolution of rope at segment i: a new point where its far end was, and the rest of
// the piece moved on by that much (so a hanging rope lowers at once instead of folding).
void Rope::Split(int i) {
    // A copy, because the insert into _segments below may move the elements.
    Segment s = _segments[size_t(i)];
    Vector3 dir = Vec3::Normalized(_pos[size_t(s.b)] - _pos[size_t(s.a)]);
    // A segment whose ends coincide has no direction, so the rope is paid out along gravity, or
    // straight down without any.
    if (dir == Vec3::zero)
        dir = Vec3::Normalized(gravity) == Vec3::zero ? Vec3::down : Vec3::Normalized(gravity);
    _pos.insert(_pos.begin() + s.b, _pos[size_t(s.b)]);
    _prev.insert(_prev.begin() + s.b, _prev[size_t(s.b)]);
    // Indices from the inserted point on move up by one. Segment i itself is rewritten afterwards
    // from the copy, which still holds the old indices.
    for (Segment& other : _segments) {
        if (other.a >= s.b) ++other.a;
        if (other.b >= s.b) ++other.b;
    }
    _segments[size_t(i)] = {s.a, s.b, s.rest - resolution, false};
    _segments.insert(_segments.begin() + i + 1, Segment{s.b, s.b + 1, resolution, false});
    const size_t last = _pos.size() - 1;
    // Stops at a tear, as the rope beyond it is another piece, and at an attached end, which must
    // stay put.
    for (size_t k = size_t(i) + 1; k < _segments.size() && !_segments[k].torn; ++k) {
        size_t p = size_t(_segments[k].b);
        if (p == last && endAttachment) break;
        _pos[p] += dir * resolution;
        // Shifted by the same amount as the position, so that paying out rope adds no velocity.
        _prev[p] += dir * resolution;
    }
}

// Segment i and a whole neighbour become one; returns the index of the joined segment, or -1.
int Rope::Merge(int i) {
    // Prefers the following segment and falls back to the one before. Torn neighbours are refused,
    // since joining one would close the gap.
    int j = i + 1;
    if (j >= int(_segments.size()) || _segments[size_t(j)].torn) j = i - 1;
    if (j < 0 || _segments[size_t(j)].torn) return -1;
    int first = std::min(i, j);
    Segment a = _segments[size_t(first)], b = _segments[size_t(first + 1)];
    // Removes the point the two segments share; the joined segment spans the outer two, and its
    // far index drops by one along with all later ones.
    _pos.erase(_pos.begin() + a.b);
    _prev.erase(_prev.begin() + a.b);
    _segments[size_t(first)] = {a.a, b.b - 1, a.rest + b.rest, false};
    _segments.erase(_segments.begin() + first + 1);
    for (size_t k = size_t(first) + 1; k < _segments.size(); ++k) {
        --_segments[k].a;
        --_segments[k].b;
    }
    return first;
}

void Rope::SetRestLength(float length, float at) {
    if (!_built) Build();
    if (std::isnan(length)) return;
    length = std::max(length, MinLength);
    int i = SegmentAt(at);
    if (i < 0) return;
    // The whole change is applied at one segment. With ten segments of 0.1, asking for 0.77 leaves
    // -0.23: two merges give 0.3, which shrinks to 0.07. Asking for 1.27 makes it 0.37, and three
    // splits leave 0.07 plus three new segments of 0.1.
    float remaining = length - RestLength();
    // Shrinking past the segment at the cursor takes in its neighbours.
    while (_segments[size_t(i)].rest + remaining < resolution * 0.5f) {
        int joined = Merge(i);
        // With no whole neighbour left, the segment shrinks to MinLength at the least, so the rope
        // may stay longer than asked.
        if (joined < 0) break;
        i = joined;
    }
    Segment& s = _segments[size_t(i)];
    s.rest = std::max(s.rest + remaining, MinLength);
    // Growing adds points one resolution apart (past MaxSegments the segment only gets longer).
    while (_segments[size_t(i)].rest > resolution * 1.5f && int(_segments.size()) < MaxSegments)
        Split(i);
}

void Rope::Pin() {
    _pos.front() = StartTransform()->GetPosition();
    if (endAttachment) _pos.back() = endAttachment->GetPosition();
}

void Rope::Simulate(float dt) {
    if (!_built) Build();
    if (_pos.size() < 2 || dt <= 0.0f) return;
    const bool pinnedEnd = bool(endAttachment);
    // The share of velocity kept in this step: damping 2 at 0.02 s keeps 0.96. It stops at 0, as a
    // negative share would throw the points backwards.
    const float keep = std::max(0.0f, 1.0f - damping * dt);
    const size_t last = _pos.size() - 1;
    for (size_t i = 0; i < _pos.size(); ++i) {
        if (i == 0 || (i == last && pinnedEnd)) {
            _prev[i] = _pos[i];
            continue;
        }
        Vector3 v = (_pos[i] - _prev[i]) * keep;
        _prev[i] = _pos[i];
        _pos[i] += v + gravity * (dt * dt);
    }
    // Moves the held points to their attachments before the constraints are solved, so the rest of
    // the rope follows them within this step.
    Pin();
    // A held point has weight 0 and is not moved by the corrections; its free neighbour then takes
    // the whole of them.
    auto weight = [&](int p) { return (p == 0 || (size_t(p) == last && pinnedEnd)) ? 0.0f : 1.0f; };
    for (int it = 0; it < std::max(1, iterations); ++it) {
        for (const Segment& s : _segments) {
            if (s.torn) continue;
            Vector3& pa = _pos[size_t(s.a)];
            Vector3& pb = _pos[size_t(s.b)];
            Vector3 d = pb - pa;
            float len = glm::length(d);
            float wa = weight(s.a), wb = weight(s.b);
            if (len < 1e-6f || wa + wb == 0.0f) continue;
            // Splits the length error by weight: at length 0.3 and rest 0.2, two free ends move
            // 0.05 each, while beside a held point the free end moves the full 0.1. Correcting one
            // segment disturbs its neighbours, hence the repeated passes.
            Vector3 correction = d * ((len - s.rest) / (len * (wa + wb)));
            pa += correction * wa;
            pb -= correction * wb;
        }
    }
    if (!tearingEnabled) return;
    // At least 1, so a segment no longer than its rest length does not tear.
    float limit = std::max(tearResistanceMultiplier, 1.0f);
    int torn = 0;
    for (Segment& s : _segments) {
        // At most tearRate segments tear per call, and at least one may. They are tested from the
        // start of the rope, so earlier overstretched ones go first.
        if (torn >= std::max(1, tearRate)) break;
        if (s.torn) continue;
        if (glm::length(_pos[size_t(s.b)] - _pos[size_t(s.a)]) > s.rest * limit) {
            s.torn = true;
            ++torn;
        }
    }
    // Invoked once per tear, after the loop, so a listener that changes the rope's length cannot
    // upset the iteration over its segments.
    for (int i = 0; i < torn; ++i)
        onTear.Invoke();
}

std::vector<std::vector<Vector3>> Rope::Lines() const {
    std::vector<std::vector<Vector3>> lines;
    if (_pos.empty()) return lines;
    lines.push_back({_pos.front()});
    for (const Segment& s : _segments) {
        // A tear ends the current line and starts the next at its far point: with segment 1 of 4
        // torn, the lines hold points 0, 1 and 2, 3, 4. If the last segment is torn, the final
        // line has a single point.
        if (s.torn) lines.push_back({});
        lines.back().push_back(_pos[size_t(s.b)]);
    }
    return lines;
}

} // namespace eng
