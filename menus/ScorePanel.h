#pragma once
// The star display of both end-of-level screens: plays the reveal for the score it is given, capped by the
// number of star slots (animator trigger "WinStar" followed by the star count).
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace engine {
class Animator;
class Image;
}  // namespace engine

namespace TowerDefense::UI {

class ScorePanel : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> starImages;
    std::string achievedStarSprite;  // sprite name, used by the reveal animations, not by the logic
    engine::Ref<engine::Animator> anim;

    // A score below 1 leaves the panel starless.
    void SetStars(int score);
};

}  // namespace TowerDefense::UI
