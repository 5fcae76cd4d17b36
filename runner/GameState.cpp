/*
 * Registers the runner's enumerations with the engine, pairing a text name with each value. An
 * enumerator added in the header needs its own entry here to have a name.
 */
#include "runner/GameState.h"

#include "platform/engine/Engine.h"

namespace Skylane {

BW_ENUM(GameState, "GameState",
        {{"Prepare", GameState::Prepare},
         {"Playing", GameState::Playing},
         {"Paused", GameState::Paused},
         {"PreGameOver", GameState::PreGameOver},
         {"GameOver", GameState::GameOver}});

BW_ENUM(ScoreMode, "ScoreMode", {{"Distance", ScoreMode::Distance}, {"Obstacle", ScoreMode::Obstacle}});

BW_ENUM(AccelerationMode, "AccelerationMode",
        {{"Distance", AccelerationMode::Distance}, {"Obstacle", AccelerationMode::Obstacle}});

}  // namespace Skylane
