/*
 * Registers the component and exposes its colour as a setting.
 */
#include "runner/Character.h"

namespace Skylane {

BW_COMPONENT(Character, "Character") { t.Setting("charColor", &Character::charColor); }

}  // namespace Skylane
