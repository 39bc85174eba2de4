#pragma once
// Base of everything that lives in the world and can be destroyed: game
// objects, components and assets. A destroyed object's Refs read as empty.

#include <memory>
#include <string>

namespace eng {

class Object;

// Shared with every Ref to the object; cleared when the object is destroyed.
struct ObjectAnchor {
    Object* object = nullptr;
};

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Identity
    const std::string& GetName() const { return _name ? *_name : NoName(); }
    void SetName(std::string name);
    int GetInstanceID() const { return _instanceId; }

    // Lifetime
    // True once the object has been destroyed (its Refs are empty from then on).
    bool IsDestroyed() const { return _anchor->object == nullptr; }
    // True while a Destroy is pending or done.
    bool IsDestroyRequested() const { return _destroyRequested; }
    const std::shared_ptr<ObjectAnchor>& Anchor() const { return _anchor; }

protected:
    Object();
    explicit Object(std::string name);
    // Clears the anchor so every Ref reads empty; called by the world when it destroys the object.
    void MarkDestroyed() { _anchor->object = nullptr; }

private:
    friend class World;
    static const std::string& NoName();
    // Most components have no name of their own: a name costs them a pointer, not a whole string, so the
    // frame passes walk less memory.
    std::unique_ptr<std::string> _name;
    int _instanceId;
    bool _destroyRequested = false;
    std::shared_ptr<ObjectAnchor> _anchor;
};

} // namespace eng
