#pragma once
// Keeps the level camera behind and above the player's dragon, whichever roster dragon is the active one, and
// lets the player look around it by dragging on the world.
//
// Look: a touch, or the left mouse button, pressed where no interface widget is (the joystick and the touch
// buttons keep their own fingers) turns the camera around the dragon while it is dragged: sideways drags turn
// it about the vertical (drag right, look right), upward drags lower it to look up, clamped to
// [minLookPitch, maxLookPitch]. The turn per pixel is lookDegreesPerPixel x the look sensitivity of the options
// page (preference "LookSensitivity", 5 when none is stored; read when the camera starts) on a 1080-pixel short
// side, scaled to the screen so a swipe across any screen turns alike. recenterDelay seconds after the finger
// lifts, the view eases back behind the dragon at recenterSpeed degrees per second.
//
// On a landscape screen (wider than tall) the camera takes landscapeOffset and landscapeLookHeight instead: a
// wide, short picture seen from the portrait place looks down on the ground and keeps little sky, so it sits
// lower and aims higher. A landscape setting left at NaN (the default) keeps the portrait one.
#include <limits>

#include "platform/engine/Engine.h"

class CameraFollow : public engine::Component {
public:
    // Followed object; the active player's dragon (first active PlayerInput) when empty.
    engine::Ref<engine::Transform> target;
    engine::Vector3 offset{0, 6, -14};  // in the target's heading frame
    float lookHeight = 1.5f;            // the camera aims this far above the target
    static constexpr float k_Keep = std::numeric_limits<float>::quiet_NaN();
    engine::Vector3 landscapeOffset{k_Keep, k_Keep, k_Keep};
    float landscapeLookHeight = k_Keep;
    float smoothTime = 0.25f;
    float lookDegreesPerPixel = 0.03f;  // per unit of sensitivity
    float minLookPitch = -15.0f, maxLookPitch = 30.0f;
    float recenterDelay = 1.5f;
    float recenterSpeed = 90.0f;

    void OnStart() override;
    void OnLateUpdate() override;

    float lookSensitivity() const { return m_Sensitivity; }
    // The look turn from behind the dragon, in degrees: yaw right-positive, pitch up-positive (the camera raised).
    float lookYaw() const { return m_LookYaw; }
    float lookPitch() const { return m_LookPitch; }
    // The degrees a drag of one pixel turns the view on this screen.
    float DegreesPerPixel() const;
    // The offset and aim height for the screen's current shape.
    engine::Vector3 CurrentOffset() const;
    float CurrentLookHeight() const;

private:
    // This frame's drag on the world in pixels, zero when there is none.
    engine::Vector2 ReadLookDrag();
    void Look(engine::Vector2 drag);

    engine::Vector3 m_velocity;
    bool m_placed = false;
    float m_Sensitivity = 5.0f;
    float m_LookYaw = 0, m_LookPitch = 0;
    int m_LookFinger = -1;     // the touch turning the view, -1 for none
    bool m_MouseLook = false;  // the left button was pressed on the world and is held
    engine::Vector2 m_LastMouse;
    float m_SinceLook = 0;  // unscaled seconds since the view was last turned or held
};
