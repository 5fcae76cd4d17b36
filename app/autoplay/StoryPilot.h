#pragma once
// The story bot's pilot, for every bot that has to win a story level on the way: flies the loaded Level1 by
// its touch controls (joystick, fly, fire, melee) through its checkpoints and stars to the enemy dragon, waits
// for the end screen's reward and prints the result. True when the level was won.
#include <iosfwd>

#include "app/GameSession.h"

namespace app {

bool FlyStoryLevel(GameSession& session, std::ostream& out);

}  // namespace app
