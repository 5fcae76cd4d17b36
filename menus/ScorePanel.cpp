/*
 * Turns a level's score into the animator trigger that plays the matching star animation.
 */
#include "menus/ScorePanel.h"

#include <algorithm>

#include "platform/render/Animator.h"
#include "platform/ui/Image.h"

namespace TowerDefense::UI {

void ScorePanel::SetStars(int score) {
    if (score < 1) return;
    // Capped at the number of star images: with three images, a score of 5 fires "WinStar3".
    // Scores below 1 fire nothing.
    int stars = std::min(score, static_cast<int>(starImages.size()));
    anim->SetTrigger("WinStar" + std::to_string(stars));
}

BW_COMPONENT(ScorePanel, "ScorePanel") {
    t.Setting("starImages", &ScorePanel::starImages);
    t.Setting("achievedStarSprite", &ScorePanel::achievedStarSprite);
    t.Setting("anim", &ScorePanel::anim);
    t.Method("SetStars", &ScorePanel::SetStars);
}

}  // namespace TowerDefense::UI
