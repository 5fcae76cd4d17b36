/*
 * Lists the enabled waters and finds the one at a point, whatever the point's height.
 */
#include "platform/packages/creature/Water.h"

#include <algorithm>
#include <cmath>

namespace creature {

BW_COMPONENT(Water, "Water") {
    t.Setting("size", &Water::size);
    t.Setting("depth", &Water::depth);
}

std::vector<Water*> Water::s_live;

void Water::OnEnable() {
    if (std::find(s_live.begin(), s_live.end(), this) == s_live.end()) s_live.push_back(this);
}
void Water::OnDisable() { std::erase(s_live, this); }
Water::~Water() { std::erase(s_live, this); }

// size.y runs along z. Edges count as inside: a size of 20 centred on 0 covers -10 to 10.
bool Water::Covers(engine::Vector3 point) const {
    engine::Vector3 c = transform().position();
    return std::fabs(point.x - c.x) <= size.x / 2 && std::fabs(point.z - c.z) <= size.y / 2;
}

// Where waters overlap, the one enabled earliest wins.
Water* Water::At(engine::Vector3 point) {
    for (Water* w : s_live)
        if (w->Covers(point)) return w;
    return nullptr;
}

}  // namespace creature
