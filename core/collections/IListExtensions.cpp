#include "core/collections/IListExtensions.h"

namespace Core::Utilities::IListExtensions {

std::mt19937_64& SharedRandom() {
    // Created once on first use; a fixed seed keeps headless runs and tests repeatable.
    static std::mt19937_64 s_SharedRandom(0x5EEDB01DULL);
    return s_SharedRandom;
}

void SeedSharedRandom(std::uint64_t seed) { SharedRandom().seed(seed); }

double NextSharedDouble() { return static_cast<double>(SharedRandom()() >> 11) * 0x1.0p-53; }

}  // namespace Core::Utilities::IListExtensions
