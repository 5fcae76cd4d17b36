/*
 * Holds five independent components that share no state; each works on its own object or on
 * references set in the scene. The scrolling and canvas helpers act when other code calls them,
 * the clip player when its bound Play is called, while the rotator and the interval player work
 * from their own updates. Missing references make the calls do nothing rather than fail.
 */
#include "menus/UiBehaviours.h"

#include "menus/LevelSelectScreen.h"
#include "platform/render/LegacyAnimation.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Screen.h"
#include "platform/services/WallClock.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace TowerDefense::UI {

void MouseScroll::SelectChild(LevelSelectButton& button) {
    engine::Transform* parent = button.transform().parent();
    if (!parent || !m_ScrollRect) return;
    // The spacer is a sibling too but not a stop to scroll to. With 6 children including it, n is
    // 5, so the button at index 2 gives 2 / 4 = 0.5 and the one at index 4 gives 1. This relies on
    // the spacer being the last sibling.
    const int n = parent->childCount() - (m_HasRightBuffer ? 1 : 0);
    // A lone entry needs no scrolling, and n - 1 would make the division below one by zero.
    if (n <= 1) return;
    const float at = static_cast<float>(button.transform().GetSiblingIndex()) / static_cast<float>(n - 1);
    m_ScrollRect->SetNormalizedPosition({at, 0});
}

engine::Canvas* MovingCanvas::FindCanvas() {
    // Looked up on first use and then kept; while no canvas is found, each call searches again.
    if (!m_Canvas) m_Canvas = GetComponent<engine::Canvas>();
    return m_Canvas.get();
}

// The panel starts hidden and stays so until SetCanvasEnabled(true).
void MovingCanvas::OnCreate() { SetCanvasEnabled(false); }

bool MovingCanvas::canvasEnabled() {
    engine::Canvas* canvas = FindCanvas();
    return canvas && canvas->enabled();
}

void MovingCanvas::SetCanvasEnabled(bool enabled) {
    if (engine::Canvas* canvas = FindCanvas()) canvas->SetEnabled(enabled);
}

void MovingCanvas::TryMove(engine::Vector3 position) {
    // Without content the size is zero, so the limits below become the screen's own edges.
    const engine::Rect r = content ? content->screenRect() : engine::Rect{};
    const float w = r.width, h = r.height;
    const float screenW = static_cast<float>(engine::Screen::width()), screenH = static_cast<float>(engine::Screen::height());
    float x = position.x + offset.x, y = position.y + offset.y;
    const float right = x + w, top = y + h;  // the corner-placed rectangle, before clamping
    if (x < w / 2) x = w / 2;
    if (right > screenW - w / 2) x = screenW - w / 2;
    if (y < h / 2) y = h / 2;
    if (top > screenH - h / 2) y = screenH - h / 2;
    transform().SetPosition({x, y, position.z});
    // Widgets are laid out by their rectangles, not by the object's position: the panel itself goes there.
    if (content) content->SetScreenPosition({x, y});
}

// Found once here, so a Play that comes before the start does nothing.
void PlayAnimation::OnStart() { m_Animation = GetComponent<engine::LegacyAnimation>(); }

void PlayAnimation::Play(const std::string& animationName) {
    if (m_Animation) m_Animation->Play(animationName);
}

// Composed as a turn rather than by adding to the angles read back, which wrap and flip past 90 degrees of pitch;
// about one axis the two are the same.
void Rotator::OnUpdate() {
    transform().SetLocalRotation(transform().localRotation() * engine::Quaternion::Euler(rotationSpeed));
}

void IntervalParticleSystemPlayer::OnStart() {
    // The first play comes one full interval after the start, not at once.
    m_NextPlayTime = engine::WallClock::Now() +
                     std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(interval));
}

void IntervalParticleSystemPlayer::OnUpdate() {
    const auto now = engine::WallClock::Now();
    // While no effect is set the due time stays put, so one assigned after it has passed plays on
    // the next update.
    if (!particleSystemToPlay || m_NextPlayTime > now) return;
    particleSystemToPlay->Play();
    // Counted from now, not from the missed due time: with a 5 s interval, a play due at 10 s but
    // made at 10.2 s is followed by one at 15.2 s. An interval of 0 plays on every update.
    m_NextPlayTime = now + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(interval));
}

BW_COMPONENT(MouseScroll, "MouseScroll") {
    t.Setting("m_ScrollRect", &MouseScroll::m_ScrollRect);
    t.Setting("m_HasRightBuffer", &MouseScroll::m_HasRightBuffer);
    t.Method("SetHasRightBuffer", &MouseScroll::SetHasRightBuffer);
}

BW_COMPONENT(MovingCanvas, "MovingCanvas") {
    t.Setting("content", &MovingCanvas::content);
    t.Setting("offset", &MovingCanvas::offset);
}

BW_COMPONENT(PlayAnimation, "PlayAnimation") { t.Method("Play", &PlayAnimation::Play); }

BW_COMPONENT(Rotator, "Rotator") { t.Setting("rotationSpeed", &Rotator::rotationSpeed); }

BW_COMPONENT(IntervalParticleSystemPlayer, "IntervalParticleSystemPlayer") {
    t.Setting("particleSystemToPlay", &IntervalParticleSystemPlayer::particleSystemToPlay);
    t.Setting("interval", &IntervalParticleSystemPlayer::interval);
}

}  // namespace TowerDefense::UI
