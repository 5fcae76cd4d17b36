/*
 * Calls RegisterOrRemove on creation and exposes the template list as a setting.
 */
#include "runner/CharacterManager.h"

namespace Skylane {

void CharacterManager::OnCreate() {
    if (!RegisterOrRemove()) return;
}

BW_COMPONENT(CharacterManager, "CharacterManager") { t.Setting("characters", &CharacterManager::characters); }

}  // namespace Skylane
