/*
 * Places the follower by distance along the spline and writes the run's fraction to the fuse
 * material, so that the fill keeps up with the spark.
 */
#include "game/mechanics/splines/FollowSplineFuse.h"

#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "engine/render/Renderer.h"

namespace game {

void FollowSplineFuse::Place(eng::Spline& spline, float at) {
    if (eng::GameObject* go = follower.Get()) {
        // On a spline 6 units long, 0.5 is 3 units in. Only the spark's place is clamped; the
        // material gets the fraction as it is.
        const eng::SplineSample s = spline.GetSampleAtDistance(eng::Mathf::Clamp01(at) * spline.Length());
        go->GetTransform()->SetLocalPosition(s.location);
        go->GetTransform()->SetLocalRotation(s.rotation);
    }
    if (eng::Renderer* r = splineRenderer.Get())
        if (eng::Material* m = r->GetMaterial()) m->SetFloat("_Fill", at);
}

ENG_REFLECT(FollowSplineFuse, FollowSpline) { ENG_FIELD(splineRenderer); }

} // namespace game
