#pragma once
// Poolable: components that want to hear when the object pool hands their
// object out (OnSpawned, after it is placed and active) or takes it back
// (OnDespawned, while still active, before it is put away).

namespace eng {

class Poolable {
public:
    virtual ~Poolable() = default;
    virtual void OnSpawned() {}
    virtual void OnDespawned() {}
};

} // namespace eng
