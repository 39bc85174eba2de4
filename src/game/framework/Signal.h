#pragma once
// Base of the game's signal classes (messages sent through EventManager).
// The bus keys on the exact class a signal is sent as; payload is public fields.

#include <string>
#include <vector>

namespace game {

class Signal {
public:
    virtual ~Signal() = default;
};

// Marker without members; the bus does not require it.
class IEventSignal {
public:
    virtual ~IEventSignal() = default;
};

// A signal class that can also be sent by name (see GameEventsInstaller).
class IEventAlias {
public:
    virtual ~IEventAlias() = default;
    virtual std::vector<std::string> Aliases() const = 0;
};

} // namespace game
