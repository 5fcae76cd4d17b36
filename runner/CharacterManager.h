#pragma once
// The runner's dragon roster: the object templates GameManager::CreateNewCharacter instantiates from.
// One instance lives for the whole run (PersistentInstance).
#include <vector>

#include "platform/engine/Engine.h"
#include "runner/PersistentInstance.h"

namespace Skylane {

class CharacterManager : public PersistentInstance<CharacterManager> {
public:
    std::vector<engine::Ref<engine::GameObject>> characters;  // "%template" each

    void OnCreate() override;
};

}  // namespace Skylane
