/*
 * Polls the level manager and the monitor each frame, turns an expired clock into a loss and then
 * writes the objective line. Without a manager or a monitor it does nothing.
 */
#include "story/LevelGoals.h"

#include "platform/packages/creature/Health.h"
#include "platform/ui/Text.h"
#include "story/LevelManagerNew.h"
#include "story/ThingMonitor.h"

BW_COMPONENT(LevelGoals, "LevelGoals") {
    t.Setting("monitor", &LevelGoals::monitor);
    t.Setting("enemy", &LevelGoals::enemy);
    t.Setting("objectiveText", &LevelGoals::objectiveText);
    t.Property("objective", &LevelGoals::objective);
}

// With 3 checkpoints left and a living enemy the line is "Reach 3 more checkpoints and defeat the
// enemy dragon".
void LevelGoals::ShowObjective(int checkpointsLeft, bool enemyAlive) {
    engine::Text* label = objectiveText.get();
    const std::string_view andEnemy = enemyAlive ? " and defeat the enemy dragon" : "";
    if (checkpointsLeft == 1) m_objective.Show(label, "Reach the last checkpoint", andEnemy);
    else if (checkpointsLeft > 1) m_objective.Show(label, "Reach ", checkpointsLeft, " more checkpoints", andEnemy);
    else m_objective.Show(label, enemyAlive ? "Defeat the enemy dragon" : "");
}

void LevelGoals::OnUpdate() {
    LevelManagerNew* level = LevelManagerNew::instanceExists() ? LevelManagerNew::instance() : nullptr;
    if (!level || !monitor) return;
    // An unassigned enemy counts as defeated, so the line then asks for checkpoints only.
    bool enemyAlive = enemy && !enemy->isDead();
    if (!level->isGameOver()) {
        if (monitor->gameOver()) level->Lose();  // the clock ran out before the enemy was defeated
    }
    // The state is read after the possible Lose above, so the result text appears in the same
    // frame.
    if (level->levelState() == MyLevelState::Win) m_objective.Show(objectiveText.get(), "Level complete");
    else if (level->levelState() == MyLevelState::Lose)
        m_objective.Show(objectiveText.get(), monitor->gameOver() ? "Out of time" : "Defeated");
    else ShowObjective(monitor->Set ? monitor->Set->Count() : 0, enemyAlive);
}
