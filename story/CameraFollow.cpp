/*
 * Holds a camera at a smoothed offset from a target and lets the player turn the view by dragging
 * a finger or the mouse. Each late update reads the drag, Look turns it into yaw and pitch, and
 * the camera is placed at the offset rotated by those angles and the target's heading. The angles
 * are relative to the heading and drift back to zero once recenterDelay has passed without a look.
 * The finger and mouse state kept between frames decides whether a look is in progress.
 */
#include "story/CameraFollow.h"

#include <algorithm>
#include <cmath>

#include "core/prefs/PreferenceKeys.h"
#include "platform/input/Input.h"
#include "platform/packages/creature/PlayerInput.h"
#include "platform/render/Screen.h"
#include "platform/services/Preferences.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/LandscapeLayout.h"

namespace {
constexpr float k_LookReferenceSide = 1080.0f;  // pixels of the short side lookDegreesPerPixel is given for

bool OverWidget(int pointerId) {
    // Without an event system no widget can claim the pointer, so the press counts as free.
    const engine::EventSystem* events = engine::World::Current().System<engine::EventSystem>();
    return events && events->IsPointerOverWidget(pointerId);
}
}  // namespace

void CameraFollow::OnStart() {
    m_Sensitivity = engine::Preferences::GetFloat(Core::Prefs::k_LookSensitivity,
                                                  Core::Prefs::k_LookSensitivityDefault);
}

float CameraFollow::DegreesPerPixel() const {
    // Scaling by the short side makes a drag across the same share of the screen turn equally far:
    // at 540 pixels the factor is 1080 / 540 = 2, so each pixel counts double. The floor of 1
    // prevents a division by zero.
    const float side = static_cast<float>(std::max(1, std::min(engine::Screen::width(), engine::Screen::height())));
    return lookDegreesPerPixel * m_Sensitivity * k_LookReferenceSide / side;
}

engine::Vector3 CameraFollow::CurrentOffset() const {
    if (!engine::LandscapeLayout::ScreenIsLandscape()) return offset;
    // NaN marks a landscape component as unset, while 0 is a real value. Landscape (NaN, 5, NaN)
    // over offset (0, 3, -6) gives (0, 5, -6).
    const auto pick = [](float wide, float tall) { return std::isnan(wide) ? tall : wide; };
    return {pick(landscapeOffset.x, offset.x), pick(landscapeOffset.y, offset.y), pick(landscapeOffset.z, offset.z)};
}

float CameraFollow::CurrentLookHeight() const {
    if (!engine::LandscapeLayout::ScreenIsLandscape() || std::isnan(landscapeLookHeight)) return lookHeight;
    return landscapeLookHeight;
}

engine::Vector2 CameraFollow::ReadLookDrag() {
    using engine::Input;
    using engine::TouchPhase;
    engine::Vector2 drag;
    bool fingerFound = false;
    for (const engine::Touch& t : Input::touches()) {
        // A finger is adopted only in its Began phase, so a touch that starts on a widget does not
        // turn the camera even if it slides off. Further fingers are ignored while one is held.
        if (m_LookFinger < 0 && t.phase == TouchPhase::Began && !OverWidget(t.fingerId)) m_LookFinger = t.fingerId;
        if (t.fingerId != m_LookFinger) continue;
        fingerFound = true;
        if (t.phase == TouchPhase::Moved) drag = drag + t.deltaPosition;
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) m_LookFinger = -1;
    }
    // A finger that leaves the touch list without an Ended phase must be let go too, or no new one
    // could be adopted.
    if (!fingerFound) m_LookFinger = -1;

    const engine::Vector2 mouse = Input::mousePosition();
    // The frame of the press only starts the look: the movement since the last frame came before
    // it and would make the view jump.
    if (Input::GetMouseButtonDown(0) && !OverWidget(engine::EventSystem::k_MousePointer)) m_MouseLook = true;
    else if (m_MouseLook && Input::GetMouseButton(0)) drag = drag + (mouse - m_LastMouse);
    if (!Input::GetMouseButton(0)) m_MouseLook = false;
    m_LastMouse = mouse;
    return drag;
}

void CameraFollow::Look(engine::Vector2 drag) {
    const float dt = engine::Time::unscaledDeltaTime();
    // A finger or button held still counts as looking, so the view stays turned and the
    // recentering timer stays at 0.
    if (m_LookFinger >= 0 || m_MouseLook) {
        const float k = DegreesPerPixel();
        // The remainder keeps the yaw within -180 to 180, so 170 + 20 becomes -170 and recentering
        // takes the short way round.
        m_LookYaw = std::remainder(m_LookYaw + drag.x * k, 360.0f);
        m_LookPitch = std::clamp(m_LookPitch - drag.y * k, minLookPitch, maxLookPitch);
        m_SinceLook = 0;
        return;
    }
    m_SinceLook += dt;
    if (m_SinceLook < recenterDelay) return;
    m_LookYaw = engine::Mathf::MoveTowards(m_LookYaw, 0.0f, recenterSpeed * dt);
    m_LookPitch = engine::Mathf::MoveTowards(m_LookPitch, 0.0f, recenterSpeed * dt);
}

void CameraFollow::OnLateUpdate() {
    Look(ReadLookDrag());
    if (!target || !target->gameObject().activeInHierarchy()) {
        target.Reset();
        if (auto* input = engine::World::Current().FindFirstObjectOfType<creature::PlayerInput>())
            target = &input->transform();
        // The next target may be far from the camera, so the next placement snaps to it instead of
        // gliding over.
        m_placed = false;
    }
    if (!target) return;
    engine::Vector3 forward = target->forward();
    forward.y = 0;
    // A target facing straight up or down has almost no length left once y is dropped, which gives
    // no usable heading.
    if (forward.sqrMagnitude() < 1e-6f) forward = engine::Vector3::forward();
    const engine::Quaternion heading = engine::Quaternion::LookRotation(forward.normalized());
    // Yaw about the vertical, then raise or lower the camera about the heading's sideways axis.
    const engine::Quaternion look = engine::Quaternion::AngleAxis(m_LookYaw, engine::Vector3::up()) *
                                    engine::Quaternion::AngleAxis(m_LookPitch, engine::Vector3::right());
    // Applied from the inside out: the look angles turn the offset in the heading's own frame, the
    // heading turns it into the world, and the target's position is added last.
    engine::Vector3 wanted = target->position() + heading * (look * CurrentOffset());
    engine::Vector3 position = m_placed ? engine::Vector3::SmoothDamp(transform().position(), wanted, m_velocity,
                                                                      smoothTime, engine::Time::deltaTime())
                                        : wanted;
    m_placed = true;
    transform().SetPosition(position);
    transform().LookAt(target->position() + engine::Vector3{0, CurrentLookHeight(), 0});
}

BW_COMPONENT(CameraFollow, "CameraFollow") {
    t.Setting("target", &CameraFollow::target);
    t.Setting("offset", &CameraFollow::offset);
    t.Setting("lookHeight", &CameraFollow::lookHeight);
    t.Setting("landscapeOffset", &CameraFollow::landscapeOffset);
    t.Setting("landscapeLookHeight", &CameraFollow::landscapeLookHeight);
    t.Setting("smoothTime", &CameraFollow::smoothTime);
    t.Setting("lookDegreesPerPixel", &CameraFollow::lookDegreesPerPixel);
    t.Setting("minLookPitch", &CameraFollow::minLookPitch);
    t.Setting("maxLookPitch", &CameraFollow::maxLookPitch);
    t.Setting("recenterDelay", &CameraFollow::recenterDelay);
    t.Setting("recenterSpeed", &CameraFollow::recenterSpeed);
    t.Property("lookSensitivity", &CameraFollow::lookSensitivity);
    t.Property("lookYaw", &CameraFollow::lookYaw);
    t.Property("lookPitch", &CameraFollow::lookPitch);
}
