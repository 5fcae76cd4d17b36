#pragma once
// The runner's swipe components: SwipeManager classifies a drag of the primary pointer into one of eight
// directions once it is minSwipeLength pixels long; SwipeDirManager tracks the first touch's direction from
// where it went down (in viewport units); MoveBySwipeDirManager flies its object forward and along that
// direction; RotateBySwipeDirManager tilts its object by the direction vector.
//
// Their steps (SwipeDetection, Dir, Move, Rotate) run every frame only where `runEveryFrame` is set (the
// follower always moves): the runner scene steers with InputManager and leaves them off.
#include "platform/engine/Engine.h"
#include "runner/FirstInstance.h"

namespace Skylane {

enum class Direction : int { Left = 0, Right = 1, Down = 2, Up = 3, LeftTop = 4, LeftDown = 5, RightTop = 6,
                             RightDow = 7, None = 8 };

enum class Swipes : int { None = 0, Up = 1, Down = 2, Left = 3, TopLeft = 4, BottomLeft = 5, Right = 6,
                          TopRight = 7, BottomRight = 8 };

class SwipeManager : public FirstInstance<SwipeManager> {
public:
    float minSwipeLength = 200;  // pixels
    bool runEveryFrame = false;
    engine::Vector2 currentSwipe;
    Swipes direction = Swipes::None;
    engine::Vector2 fingerStart, fingerEnd;

    void SwipeDetection();
    void OnCreate() override { TakeInstance(); }
    void OnUpdate() override {
        if (runEveryFrame) SwipeDetection();
    }
};

class SwipeDirManager : public FirstInstance<SwipeDirManager> {
public:
    bool runEveryFrame = false;
    engine::Vector2 startPos;
    engine::Vector2 directionVec;
    Direction direction = Direction::Left;

    void Dir();
    void OnCreate() override { TakeInstance(); }
    void OnUpdate() override {
        if (runEveryFrame) Dir();
    }
};

class MoveBySwipeDirManager : public engine::Component {
public:
    Direction direction = Direction::Left;

    // Forward by speed x frame time, then along the tracked direction (left/right or up/down only).
    void Move(float speed);
    void OnUpdate() override;
};

class RotateBySwipeDirManager : public FirstInstance<RotateBySwipeDirManager> {
public:
    bool runEveryFrame = false;

    void Rotate();
    void OnCreate() override { TakeInstance(); }
    void OnUpdate() override {
        if (runEveryFrame) Rotate();
    }
};

}  // namespace Skylane
