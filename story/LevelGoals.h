#pragma once
// What is left to do in a story level, told on the HUD, and the rule that the level clock running out before
// the enemy dragon is defeated loses the level.
//
// The checkpoint monitor only reports a clock that runs out with checkpoints left; this component also loses
// the level when the clock runs out with every checkpoint reached but the enemy still alive, so a level can no
// longer be won long after its time. It reads the monitor's clock and sets and the enemy's health every frame;
// it changes nothing once the level is over.
#include <string>

#include "core/utilities/LabelLine.h"
#include "platform/engine/Engine.h"

class ThingMonitor;
class LevelManagerNew;

namespace creature {
class Health;
}
namespace engine {
class Text;
}

class LevelGoals : public engine::Component {
public:
    engine::Ref<ThingMonitor> monitor;
    engine::Ref<creature::Health> enemy;
    engine::Ref<engine::Text> objectiveText;

    void OnUpdate() override;

    const std::string& objective() const { return m_objective.line(); }

private:
    // The objective line for the counts given ("" once nothing is left).
    void ShowObjective(int checkpointsLeft, bool enemyAlive);
    Core::Utilities::LabelLine m_objective;
};
