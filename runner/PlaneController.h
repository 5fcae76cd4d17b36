#pragma once
// The floor plane of a tunnel segment (its child 0): puts the segment's coin or enemy on it. Coins and enemies
// come from their templates' pools (a PoolManager in the scene; plain copies without one) and go back there
// when the segment is recycled or a coin is picked up, so nothing is created during play once the pools are
// warm.
#include <vector>

#include "platform/engine/Engine.h"

namespace Skylane {

class PlaneController : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> listEnemys;  // enemy templates, at least one
    engine::Ref<engine::GameObject> coin;                      // coin template

    void OnCreate() override;

    // A coin at (random in [-1, 1], random in [-0.2, 0.5], the plane's z), named "<template>object".
    void CreateItem();
    // One of listEnemys, uniformly, at a random place inside the tunnel (0.5 from the walls) at the plane's z,
    // named "Enemy_<index>". Throws EngineError when listEnemys is empty.
    void CreateEnemy();
    // A coin when a draw in [0, rMax] is at most the game manager's coinFrequency, else an enemy.
    void Fill(float rMax);
    // Returns what lies on the plane (its first child) to its pool.
    void Clear();
};

}  // namespace Skylane
