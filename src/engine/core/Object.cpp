/*
 * Gives each object an increasing id from one shared counter, an optional heap-held name and a
 * shared anchor pointing back at it. Refs test the anchor's pointer, so clearing it empties them
 * even after the object is gone.
 */
#include "engine/core/Object.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object()
    : Object(std::string()) {}

Object::Object(std::string name)
    : _name(name.empty() ? nullptr : std::make_unique<std::string>(std::move(name)))
    , _instanceId(g_nextInstanceId++)
    , _anchor(std::make_shared<ObjectAnchor>()) {
    _anchor->object = this;
}

Object::~Object() { _anchor->object = nullptr; }

const std::string& Object::NoName() {
    static const std::string none;
    return none;
}

void Object::SetName(std::string name) {
    if (name.empty())
        _name.reset();
    else if (_name)
        *_name = std::move(name);
    else
        _name = std::make_unique<std::string>(std::move(name));
}

} // namespace eng
