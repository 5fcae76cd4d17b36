#include "runner/PlayerController.h"

namespace Skylane {

BW_COMPONENT(PlayerController, "PlayerController") {}

}  // namespace Skylane
