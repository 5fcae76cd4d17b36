/*
 * Makes the component and its speedUpTo setting known to the engine by name.
 */
#include "runner/SpeedUptoItem.h"

namespace Skylane {

BW_COMPONENT(SpeedUptoItem, "SpeedUptoItem") { t.Setting("speedUpTo", &SpeedUptoItem::speedUpTo); }

}  // namespace Skylane
