#pragma once
// IWaterState: one phase (solid, liquid or gas) of a heat-and-frost prop. A
// phase resolves an impulse for its prop: it may make the prop a new phase
// and send the impulse on, and ends in one of the prop's four reactions.

namespace game {

class StateBase;

class IWaterState {
public:
    virtual ~IWaterState() = default;
    virtual void Heat(StateBase& water) = 0;
    virtual void Frost(StateBase& water) = 0;
    virtual void Stop(StateBase& water) = 0;
};

} // namespace game
