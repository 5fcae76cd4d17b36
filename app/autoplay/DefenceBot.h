#pragma once
// Autoplay "defence": a bot that plays a tower-defence level only through the screen, as a person would: taps
// and drags at the HUD's widgets and at the placement cells' screen positions, through the engine's input.
#include <iosfwd>
#include <string>
#include <vector>

#include "app/GameSession.h"
#include "towerdefense/towers/IntVector2.h"

namespace app {

// One tower the bot builds: which tower of the sidebar, on which placement area (object id) and cell, and
// whether it drags it off the sidebar (else it taps the button, taps the cell and confirms).
struct DefenceBuild {
    std::string tower;
    std::string area;
    TowerDefense::Towers::IntVector2 cell;
    bool byDrag = false;
};

// Plays one level; writes what it built, each wave and the result, ending with
// "defence: <scene> won stars N" (or "defence: <scene> lost"). Returns 0 on a win.
int PlayDefenceLevel(const SessionOptions& options, const std::vector<DefenceBuild>& plan, std::ostream& out);

}  // namespace app
