#pragma once
// The runner's enumerations: the game-wide game state and the score and speed-up rules of the flight game.
namespace Skylane {

enum class GameState : int { Prepare = 0, Playing = 1, Paused = 2, PreGameOver = 3, GameOver = 4 };

// What earns points: forward distance, or each enemy trigger passed.
enum class ScoreMode : int { Distance = 0, Obstacle = 1 };

// What raises the forward speed: forward distance, or each enemy trigger passed.
enum class AccelerationMode : int { Distance = 0, Obstacle = 1 };

}  // namespace Skylane
