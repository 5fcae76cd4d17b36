#pragma once
// A component that can make the storage it will need before it first runs. Pools call it on every copy they
// fill switched off, whose creation hooks wait for its first take: that take then runs them without allocating.

namespace engine {

class ReservesStorage {
public:
    // Makes room for what the component keeps while it runs; changes nothing else. Safe to call again.
    virtual void ReserveStorage() = 0;

protected:
    ~ReservesStorage() = default;
};

}  // namespace engine
