/*
 * Numbers signal classes in the order they are first described, which can differ between runs, and
 * creates signals through a stored function pointer that may be null.
 */
#include "game/framework/SignalClass.h"

#include <stdexcept>

namespace game {

SignalClass::SignalClass(std::string name, std::type_index type, Factory create, InstanceCheck isInstance)
    : _name(std::move(name))
    , _type(type)
    , _index(NextIndex())
    , _create(create)
    , _isInstance(isInstance) {}

int SignalClass::NextIndex() {
    static std::atomic<int> next{0};
    return next++;
}

std::unique_ptr<Signal> SignalClass::Create() const {
    if (!_create)
        throw std::invalid_argument("No parameterless constructor defined for type '" + _name + "'");
    return _create();
}

} // namespace game
