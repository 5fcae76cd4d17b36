#include "story/SpawnPlayer.h"

#include "platform/services/Preferences.h"

void SpawnPlayer::OnStart() {
    for (auto& dragon : player)
        if (dragon) dragon->SetActive(false);
    int selected = engine::Preferences::GetInt("SelectedPlayer", 0);
    if (selected < 0 || selected >= static_cast<int>(player.size())) {
        // A roster longer than the scene's list: the level goes on without a dragon rather than crashing.
        engine::Log::Error(engine::Str("[LEVEL] SelectedPlayer ", selected, " is outside the scene's roster of ",
                                       player.size(), " dragons"));
        return;
    }
    if (auto& chosen = player[static_cast<std::size_t>(selected)]) chosen->SetActive(true);
}

BW_COMPONENT(SpawnPlayer, "SpawnPlayer") { t.Setting("player", &SpawnPlayer::player); }
