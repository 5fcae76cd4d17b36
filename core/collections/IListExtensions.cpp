#include "core/collections/IListExtensions.h"

#include "platform/engine/World.h"

namespace Core::Utilities::IListExtensions {

std::mt19937_64& SharedRandom() {
    // Created once on first use; a fixed seed keeps headless runs and tests repeatable.
    static std::mt19937_64 s_SharedRandom(0x5EEDB01DULL);
    return s_SharedRandom;
}

void SeedSharedRandom(std::uint64_t seed) { SharedRandom().seed(seed); }

double NextSharedDouble() {
    // Inside a running world the draw comes from the run's one seeded generator (--seed).
    std::uint64_t bits = engine::World::CurrentOrNull() ? engine::World::Current().random()() : SharedRandom()();
    return static_cast<double>(bits >> 11) * 0x1.0p-53;
}

}  // namespace Core::Utilities::IListExtensions
