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

// Has every component of `object` and of its descendants that reserves storage make it now: for copies made
// ahead of play and switched on later (pools, stocks). A template, so that this header needs no GameObject.
template <typename GameObjectType>
void ReserveStorageBelow(const GameObjectType& object) {
    for (const auto& c : object.components())
        if (auto* reserves = dynamic_cast<ReservesStorage*>(c.get())) reserves->ReserveStorage();
    for (const auto* child : object.transform().children()) ReserveStorageBelow(child->gameObject());
}

}  // namespace engine
