/*
 * Builds the mesh that covers a rectangle except for a star-shaped hole. The star's corners are
 * computed in the figure's space and converted through world space into this object's space, so
 * the hole takes on the figure's pose. If the hole does not already clear the rectangle, one quad
 * per star edge fills the area from that edge out to a surrounding polygon.
 */
#include "game/framework/FaderCover.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Transform.h"

namespace game {

void FaderCover::PopulateMesh(eng::UiMesh& mesh, const eng::Rect& rect, const eng::UiMeshContext&) const {
    const eng::Transform* self = GetTransform();
    const eng::Transform* fig = figure.Get();
    const eng::Color c = GetDrawColor();
    const int tips = std::max(points, 2);
    const int corners = tips * 2;
    const float pi = 3.14159265358979f;

    // The star's corners and the hole's centre in this rectangle's space.
    eng::Vector2 centre{rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f};
    // Without a figure the corners all stay at the centre, so the hole has no area and the whole
    // rectangle is covered.
    std::vector<eng::Vector2> inner(size_t(corners), centre);
    float turn = 0.0f;
    if (fig) {
        eng::Vector3 cw = self->InverseTransformPoint(fig->GetPosition());
        centre = {cw.x, cw.y};
        eng::Vector3 axis = self->InverseTransformDirection(fig->TransformDirection({1, 0, 0}));
        turn = std::atan2(axis.y, axis.x);
        for (int k = 0; k < corners; ++k) {
            // Corner 0 points straight up in the figure's space and the rest follow at equal
            // steps. With 5 points that is 10 corners 36 degrees apart: even ones are tips at
            // radius 60, odd ones inner corners at 30 with the default fields.
            float a = pi * 0.5f + pi * float(k) / float(tips);
            float r = holeRadius * (k % 2 == 0 ? 1.0f : innerRatio);
            eng::Vector3 p =
                self->InverseTransformPoint(fig->TransformPoint({r * std::cos(a), r * std::sin(a), 0}));
            inner[size_t(k)] = {p.x, p.y};
        }
    }

    // Nothing to draw once the star's inner corners lie beyond every screen corner.
    float farthestCorner = 0.0f;
    for (eng::Vector2 p : {eng::Vector2{rect.x, rect.y}, eng::Vector2{rect.x + rect.width, rect.y},
                           eng::Vector2{rect.x, rect.y + rect.height},
                           eng::Vector2{rect.x + rect.width, rect.y + rect.height}})
        farthestCorner = std::max(farthestCorner, glm::length(p - centre));
    float nearestInner = 1e30f, farthestInner = 0.0f;
    for (eng::Vector2 p : inner) {
        float d = glm::length(p - centre);
        nearestInner = std::min(nearestInner, d);
        farthestInner = std::max(farthestInner, d);
    }
    if (nearestInner > farthestCorner) return;

    // Strips from each star edge out to a polygon around everything (its edges dip inside the circle
    // through its corners by cos(pi / corners)).
    const float outer = (std::max(farthestCorner, farthestInner) + 1.0f) / std::cos(pi / float(corners));
    // The index n wraps, so with 10 corners quad 9 joins corner 9 to corner 0 and closes the ring.
    // Outer corners use the same angles plus turn, which keeps each strip lined up with its star
    // edge. The division by cos(18 degrees) above widens the polygon by about 5 percent.
    for (int k = 0; k < corners; ++k) {
        int n = (k + 1) % corners;
        float a0 = turn + pi * 0.5f + pi * float(k) / float(tips);
        float a1 = turn + pi * 0.5f + pi * float(n) / float(tips);
        eng::UiMeshQuad q;
        q.pos[0] = inner[size_t(k)];
        q.pos[1] = inner[size_t(n)];
        q.pos[2] = centre + outer * eng::Vector2{std::cos(a1), std::sin(a1)};
        q.pos[3] = centre + outer * eng::Vector2{std::cos(a0), std::sin(a0)};
        q.color = c;
        mesh.push_back(q);
    }
}

ENG_REFLECT(FaderCover, eng::Graphic) {
    ENG_FIELD(figure);
    ENG_FIELD(holeRadius);
    ENG_FIELD(innerRatio);
    ENG_FIELD(points);
}

} // namespace game
