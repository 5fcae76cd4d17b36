#pragma once
// Small interface behaviours that menus and levels put on objects:
// - MouseScroll: scrolls the level list's view to a level button;
// - MovingCanvas: a panel that follows a screen position but stays on the screen;
// - PlayAnimation: plays a named legacy clip from a button or event;
// - Rotator: turns its object by a fixed number of degrees per frame (so the rate follows the frame rate);
// - IntervalParticleSystemPlayer: replays an effect every `interval` seconds of wall-clock time, so it runs on
//   while game time is stopped; a missed moment plays once.
#include <chrono>
#include <string>

#include "platform/engine/Engine.h"

namespace engine {
class Canvas;
class LegacyAnimation;
class ParticleSystem;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace TowerDefense::UI {

class LevelSelectButton;

class MouseScroll : public engine::Component {
public:
    engine::Ref<engine::ScrollRect> m_ScrollRect;
    bool m_HasRightBuffer = false;

    void SetHasRightBuffer(bool rightBuffer) { m_HasRightBuffer = rightBuffer; }
    // Horizontal position sibling index / (n - 1), n = the entries beside the button (without the spacer).
    void SelectChild(LevelSelectButton& levelSelectButton);
};

class MovingCanvas : public engine::Component {
public:
    engine::Ref<engine::RectTransform> content;
    engine::Vector2 offset{0, 0};

    void OnCreate() override;
    bool canvasEnabled();
    void SetCanvasEnabled(bool enabled);
    // Places the panel at a screen position (plus offset), kept on the screen.
    void TryMove(engine::Vector3 position);

private:
    engine::Canvas* FindCanvas();
    engine::Ref<engine::Canvas> m_Canvas;
};

class PlayAnimation : public engine::Component {
public:
    void OnStart() override;
    void Play(const std::string& animationName);

private:
    engine::Ref<engine::LegacyAnimation> m_Animation;
};

class Rotator : public engine::Component {
public:
    engine::Vector3 rotationSpeed{0, 0, 0};  // degrees per frame
    void OnUpdate() override;
};

class IntervalParticleSystemPlayer : public engine::Component {
public:
    engine::Ref<engine::ParticleSystem> particleSystemToPlay;
    float interval = 0;  // seconds

    void OnStart() override;
    void OnUpdate() override;

private:
    std::chrono::system_clock::time_point m_NextPlayTime;
};

}  // namespace TowerDefense::UI
