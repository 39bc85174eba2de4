#pragma once
// GlassSphere: a breakable sphere with an object held inside. Breaking
// leaves a broken copy in its place and the held object where it was.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Reflection.h"

namespace eng {
class GameObject;
}

namespace game {

class GlassSphere : public eng::Component {
    ENG_TYPE(GlassSphere)
public:
    // Designer data
    eng::Ref<eng::Object> breakingObj; // the broken sphere (prefab asset or object)
    eng::Ref<eng::GameObject> cassate; // held inside; stays in the room when the sphere goes

    // Operations
    void Breaking();
};

} // namespace game
