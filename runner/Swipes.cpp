/*
 * Holds two independent swipe readers and the components that steer by the second one.
 * SwipeManager sorts the drag since the press, by touch or mouse, into eight sectors.
 * SwipeDirManager reads touches only and yields a vector in fractions of the view plus one of four
 * directions. MoveBySwipeDirManager and RotateBySwipeDirManager fetch that result through
 * SwipeDirManager::Instance(), so Dir has to run for them to see a change.
 */
#include "runner/Swipes.h"

#include <cmath>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "runner/PlayerController.h"
#include "runner/PrimaryPointer.h"

namespace Skylane {

namespace {
// Where a = atan2(y, x) / pi falls among the eight sectors; a value exactly on a border matches none.
struct SwipeSector {
    // Bounds in units of pi: 0.125 to 0.375 spans 22.5 to 67.5 degrees.
    float from, to;
    Swipes swipe;
    const char* word;
};
// Left needs two rows because atan2 jumps from pi to -pi at the negative x axis: a left swipe
// tilted slightly up gives about 0.97, one tilted slightly down about -0.97. The outer bounds of
// 1.5 lie beyond the reachable 1, so a perfectly level left swipe matches as well.
constexpr SwipeSector k_SwipeSectors[] = {
    {0.375f, 0.625f, Swipes::Up, "Up"},
    {-0.625f, -0.375f, Swipes::Down, "Down"},
    {0.875f, 1.5f, Swipes::Left, "Left"},
    {-1.5f, -0.875f, Swipes::Left, "Left"},
    {-0.125f, 0.125f, Swipes::Right, "Right"},
    {0.125f, 0.375f, Swipes::TopRight, "top right"},
    {0.625f, 0.875f, Swipes::TopLeft, "top left"},
    {-0.375f, -0.125f, Swipes::BottomRight, "bottom right"},
    {-0.875f, -0.625f, Swipes::BottomLeft, "bottom left"},
};
}  // namespace

void SwipeManager::SwipeDetection() {
    const PrimaryPointer p = PrimaryPointer::Read();
    // Both ends move to the press point, so the last swipe's length does not leak into this one.
    if (p.down) fingerStart = fingerEnd = p.position;
    if (p.held) {
        fingerEnd = p.position;
        currentSwipe = fingerEnd - fingerStart;
        if (currentSwipe.magnitude() < minSwipeLength) {
            direction = Swipes::None;
        } else {
            // A swipe of (100, 100) has the angle pi / 4, so a = 0.25 and the match is TopRight.
            // When no sector matches, direction keeps its previous value.
            const float a = std::atan2(currentSwipe.y, currentSwipe.x) / engine::Mathf::PI;
            for (const SwipeSector& s : k_SwipeSectors)
                if (a > s.from && a < s.to) {
                    direction = s.swipe;
                    engine::Log::Debug(s.word);
                    break;
                }
        }
    }
    // Release clears the direction, so it can be read only while the pointer is down; currentSwipe
    // keeps its last value.
    if (p.up) direction = Swipes::None;
}

void SwipeDirManager::Dir() {
    // Without a touch the last direction and vector stay as they are.
    if (engine::Input::touchCount() == 0) return;
    const engine::Touch& t = engine::Input::touches().front();
    switch (t.phase) {
        case engine::TouchPhase::Began: startPos = t.position; break;
        case engine::TouchPhase::Moved: {
            // Measured from where the touch began, not from the previous frame, so the vector
            // grows with the length of the drag.
            const engine::Vector2 d = t.position - startPos;
            // A movement in viewport units: fractions of the main camera's pixel size (the screen's without one).
            const engine::Camera* camera = engine::Camera::main();
            const float w = camera ? static_cast<float>(camera->pixelWidth()) : static_cast<float>(engine::Screen::width());
            const float h = camera ? static_cast<float>(camera->pixelHeight()) : static_cast<float>(engine::Screen::height());
            // On a view 1000 pixels wide, a drag of 250 to the right gives x = 0.25, so the same
            // gesture steers alike at different resolutions.
            directionVec = engine::Vector2{d.x / w, d.y / h};
            // Composed only when debug lines are kept: it is a heap string every moved touch.
            if (engine::Log::MinimumLevel() <= engine::LogLevel::Debug) engine::Log::Debug(engine::Str(directionVec.x));
            // The tests run in order and the last match wins, so a vertical part outranks the
            // horizontal one: (0.3, 0.01) ends as Up, and Right stays only when y is exactly 0.
            if (directionVec.x > 0) direction = Direction::Right;
            if (directionVec.x < 0) direction = Direction::Left;
            if (directionVec.y > 0) direction = Direction::Up;
            if (directionVec.y < 0) direction = Direction::Down;
            break;
        }
        case engine::TouchPhase::Ended:
            direction = Direction::None;
            directionVec = engine::Vector2::zero();
            break;
        // A resting finger keeps the last direction and vector, so steering by them goes on.
        case engine::TouchPhase::Stationary:
        case engine::TouchPhase::Canceled: break;
    }
}

void MoveBySwipeDirManager::Move(float speed) {
    engine::Transform& t = transform();
    const float dt = engine::Time::deltaTime();
    engine::Vector3 p = t.position() + t.forward() * (speed * dt);
    SwipeDirManager* tracker = SwipeDirManager::Instance();
    // Without a tracker the field reads Left, but the test below also asks for the tracker, so the
    // object just flies forward.
    direction = tracker ? tracker->direction : Direction::Left;
    if (direction != Direction::None && tracker) {
        // One axis is steered per call, in proportion to the drag: at speed 10, x = 0.25 and a
        // frame of 0.02 s, the shift is 0.05 units.
        if (direction == Direction::Left || direction == Direction::Right) p.x += tracker->directionVec.x * speed * dt;
        if (direction == Direction::Up || direction == Direction::Down) p.y += tracker->directionVec.y * speed * dt;
    }
    t.SetPosition(p);
}

void MoveBySwipeDirManager::OnUpdate() {
    // The speed is the dragon's own, so without a PlayerController the object stays where it is.
    if (PlayerController* player = PlayerController::Instance()) Move(player->speed);
}

void RotateBySwipeDirManager::Rotate() {
    SwipeDirManager* tracker = SwipeDirManager::Instance();
    const engine::Vector2 v = tracker ? tracker->directionVec : engine::Vector2::zero();
    // A drag over half the view's width rolls by 30 degrees; one over its full height pitches by
    // 30. With no tracker the target is level.
    const engine::Quaternion target = engine::Quaternion::Euler(v.y * -60.0f * 0.5f, 0, v.x * -60.0f);
    // Covers a share of the remaining turn, not a fixed angle: a frame of 0.02 s closes 0.02 * 5 =
    // a tenth of it.
    transform().SetRotation(engine::Quaternion::Slerp(transform().rotation(), target, engine::Time::deltaTime() * 5));
}

// Dir assigns only Left, Right, Up, Down and None; the diagonal names are not produced there.
BW_ENUM(Direction, "Direction",
        {{"Left", Direction::Left},
         {"Right", Direction::Right},
         {"Down", Direction::Down},
         {"Up", Direction::Up},
         {"LeftTop", Direction::LeftTop},
         {"LeftDown", Direction::LeftDown},
         {"RightTop", Direction::RightTop},
         {"RightDow", Direction::RightDow},
         {"None", Direction::None}});

BW_ENUM(Swipes, "Swipes",
        {{"None", Swipes::None},
         {"Up", Swipes::Up},
         {"Down", Swipes::Down},
         {"Left", Swipes::Left},
         {"TopLeft", Swipes::TopLeft},
         {"BottomLeft", Swipes::BottomLeft},
         {"Right", Swipes::Right},
         {"TopRight", Swipes::TopRight},
         {"BottomRight", Swipes::BottomRight}});

BW_COMPONENT(SwipeManager, "SwipeManager") {
    t.Setting("minSwipeLength", &SwipeManager::minSwipeLength);
    t.Setting("runEveryFrame", &SwipeManager::runEveryFrame);
    t.Setting("currentSwipe", &SwipeManager::currentSwipe);
    t.Setting("direction", &SwipeManager::direction);
    t.Setting("fingerStart", &SwipeManager::fingerStart);
    t.Setting("fingerEnd", &SwipeManager::fingerEnd);
    t.Method("SwipeDetection", &SwipeManager::SwipeDetection);
}

BW_COMPONENT(SwipeDirManager, "SwipeDirManager") {
    t.Setting("runEveryFrame", &SwipeDirManager::runEveryFrame);
    t.Setting("startPos", &SwipeDirManager::startPos);
    t.Setting("directionVec", &SwipeDirManager::directionVec);
    t.Setting("direction", &SwipeDirManager::direction);
    t.Method("Dir", &SwipeDirManager::Dir);
}

BW_COMPONENT(MoveBySwipeDirManager, "MoveBySwipeDirManager") {
    t.Setting("direction", &MoveBySwipeDirManager::direction);
    t.Method("Move", &MoveBySwipeDirManager::Move);
}

BW_COMPONENT(RotateBySwipeDirManager, "RotateBySwipeDirManager") {
    t.Setting("runEveryFrame", &RotateBySwipeDirManager::runEveryFrame);
    t.Method("Rotate", &RotateBySwipeDirManager::Rotate);
}

}  // namespace Skylane
