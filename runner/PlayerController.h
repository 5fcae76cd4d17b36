#pragma once
// The runner's dragon. Only the type exists so far: the game manager can hold, show, hide and replace it.
// TODO: flight, drag steering, pick-ups, the crash and the PlayerDied event are not built yet.
#include "platform/engine/Engine.h"

namespace Skylane {

class PlayerController : public engine::Component {};

}  // namespace Skylane
