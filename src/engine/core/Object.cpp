#include "engine/core/Object.h"

#include <atomic>

namespace eng {
namespace {
std::atomic<int> g_nextInstanceId{1};
}

Object::Object()
    : Object(std::string()) {}

Object::Object(std::string name)
    : _name(std::move(name))
    , _instanceId(g_nextInstanceId++)
    , _anchor(std::make_shared<ObjectAnchor>()) {
    _anchor->object = this;
}

Object::~Object() { _anchor->object = nullptr; }

} // namespace eng
