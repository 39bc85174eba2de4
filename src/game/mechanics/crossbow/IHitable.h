#pragma once
// IHitable: an object that a crossbow bolt hits through something other than
// a target of its own (HitColliderWithActionObject).

namespace eng {
class Transform;
}

namespace game {

class IHitable {
public:
    virtual ~IHitable() = default;
    // A bolt hit this object; `hitObj` is the bolt's transform.
    virtual void Hit(eng::Transform* hitObj) = 0;
};

} // namespace game
