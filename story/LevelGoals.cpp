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

std::string LevelGoals::Objective(int checkpointsLeft, bool enemyAlive) {
    std::string checkpoints = checkpointsLeft == 1 ? "Reach the last checkpoint"
                              : checkpointsLeft > 1 ? engine::Str("Reach ", checkpointsLeft, " more checkpoints")
                                                    : "";
    if (!enemyAlive) return checkpoints;
    if (checkpoints.empty()) return "Defeat the enemy dragon";
    return checkpoints + " and defeat the enemy dragon";
}

void LevelGoals::OnUpdate() {
    LevelManagerNew* level = LevelManagerNew::instanceExists() ? LevelManagerNew::instance() : nullptr;
    if (!level || !monitor) return;
    bool enemyAlive = enemy && !enemy->isDead();
    if (!level->isGameOver()) {
        if (monitor->gameOver()) level->Lose();  // the clock ran out before the enemy was defeated
    }
    std::string line;
    if (level->levelState() == MyLevelState::Win) line = "Level complete";
    else if (level->levelState() == MyLevelState::Lose) line = monitor->gameOver() ? "Out of time" : "Defeated";
    else line = Objective(monitor->Set ? monitor->Set->Count() : 0, enemyAlive);
    if (line != m_objective) {
        m_objective = line;
        if (objectiveText) objectiveText->text = line;
    }
}
