#pragma once
// Averages of the world positions or rigid-body velocities of a set of components, given as a list or an
// array of component pointers or handles. Empty entries add nothing but still count in the divisor; entries
// without a rigid body add nothing to the velocity. With no entries at all the average is zero.
#include <type_traits>

#include "platform/engine/Engine.h"
#include "platform/physics/Rigidbody.h"

namespace Core::Utilities {

class VectorHelper {
public:
    template <typename Components>
    static engine::Vector3 FindAveragePosition(const Components& components) {
        engine::Vector3 sum{};
        std::size_t count = 0;
        for (const auto& entry : components) {
            ++count;
            if (const engine::Component* c = AsComponent(entry)) sum = sum + c->transform().position();
        }
        return count ? sum / static_cast<float>(count) : engine::Vector3{};
    }

    template <typename Components>
    static engine::Vector3 FindAverageVelocity(const Components& components) {
        engine::Vector3 sum{};
        std::size_t count = 0;
        for (const auto& entry : components) {
            ++count;
            if (const engine::Component* c = AsComponent(entry))
                if (const auto* body = c->GetComponent<engine::Rigidbody>()) sum = sum + body->velocity();
        }
        return count ? sum / static_cast<float>(count) : engine::Vector3{};
    }

private:
    template <typename P>
    static const engine::Component* AsComponent(const P& entry) {
        if constexpr (std::is_pointer_v<P>) return entry;
        else return entry.get();
    }
};

}  // namespace Core::Utilities
