/*
 * Calls FinishLoading on the game manager at scene start, if one exists.
 */
#include "tutorial/StoryModeSetup.h"

#include "runner/GameManager.h"

BW_COMPONENT(StoryModeSetup, "StoryModeSetup") {}

void StoryModeSetup::OnStart() {
    if (auto* manager = Skylane::GameManager::Instance()) manager->FinishLoading();
}
