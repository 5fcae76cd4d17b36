#pragma once
// A hash of the whole game state: every live object's placement and activation and every registered setting
// and property of its components. Two runs with the same scene, script, seed and frame step hash the same.
#include <cstdint>
#include <iosfwd>

#include "platform/engine/World.h"

namespace app {

std::uint64_t StateHash(engine::World& world);
// Prints "state hash = <16 hex digits>" (--state-hash).
void PrintStateHash(engine::World& world, std::ostream& out);

}  // namespace app
