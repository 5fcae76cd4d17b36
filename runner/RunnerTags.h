#pragma once
// The object tags the runner's dragon tells things apart by.
#include <string>

namespace Skylane::Tags {

inline const std::string Enemy = "Enemy";               // enemy bodies (a crash) and their trigger zones (passed)
inline const std::string Gold = "Gold";                 // coins
inline const std::string ItemSpeedUp = "ItemSpeedUp";   // speed items
inline const std::string CrashEffect = "ParticleSystem";  // the object holding the crash effect

}  // namespace Skylane::Tags
