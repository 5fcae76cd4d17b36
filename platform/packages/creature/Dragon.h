#pragma once
// Simple dragon locomotion and combat: walking and jumping on the ground, flying (turn and climb from a
// joystick vector at a cruise speed), sprint, dodge, fireballs and a short-range melee hit.
//
// Controls (PlayerInput for the player, AIControl for others) call the operations below; the dragon moves in
// OnUpdate. The ground is the Terrain under the dragon where there is one (walking follows it, flight cannot
// pass below it), else a flat plane at `groundHeight` (over a Water, its bottom). With Abilities on the same
// object, sprinting spends stamina and fire spends mana; without them both are free.
#include "platform/engine/Engine.h"

namespace creature {

class Health;

enum class FireMode { Single = 0, Spread = 1 };

class Dragon : public engine::Component {
public:
    float walkSpeed = 5;
    float forwardSpeed = 12;      // cruise speed in flight
    float sprintMultiplier = 1.8f;
    float sprintDuration = 1.5f;  // seconds a sprint lasts; holding the control renews it
    float turnSpeed = 120;        // degrees per second at full stick
    float climbSpeed = 8;         // metres per second at full stick
    float jumpSpeed = 7;
    float gravity = 20;
    float groundHeight = 0;
    float maxAltitude = 80;
    bool startFlying = false;
    float dodgeDistance = 5;
    float dodgeTime = 0.25f;

    engine::Ref<engine::GameObject> fireballTemplate;  // "%template"; a plain projectile when empty
    float fireballSpeed = 35;
    float fireballDamage = 25;
    float fireballLifetime = 2.5f;
    float fireCooldown = 0.35f;
    float spreadAngle = 10;   // degrees between the fireballs of the spread mode
    // Fireballs are aimed (leading its motion) at a creature within this cone, the way mobile aiming helps.
    float autoAimAngle = 20;
    float autoAimRange = 60;
    engine::Vector3 muzzleOffset{0, 0.5f, 2};
    float meleeRange = 3;
    float meleeDamage = 20;
    float meleeCooldown = 0.5f;

    engine::Event<> fired;
    engine::Event<Health&> meleeHit;

    void OnCreate() override;
    void OnUpdate() override;

    // Stick in [-1, 1]^2: x turns, y walks on the ground and climbs or dives in flight.
    void SetJoystick(engine::Vector2 stick);
    engine::Vector2 joystick() const { return m_stick; }
    void Stop();
    void Jump();
    void ToggleFly() { SetFlying(!m_flying); }
    void SetFlying(bool flying);
    void Sprint();
    // -1 left, +1 right.
    void Dodge(float direction);
    // Launches the fireball(s) of the current mode; false while cooling down or dead.
    bool Fire();
    void ToggleFireMode();
    // Hits the nearest creature within reach; false when there is none or while cooling down.
    bool Melee();

    bool isFlying() const { return m_flying; }
    bool isGrounded() const;
    // Height of the ground under a point (see the header).
    float GroundAt(engine::Vector3 point) const;
    bool isSprinting() const { return m_sprintLeft > 0; }
    bool isDodging() const { return m_dodgeLeft > 0; }
    bool isAlive() const;
    FireMode fireMode() const { return m_fireMode; }
    float currentSpeed() const { return m_speed; }
    // Metres per second over the last frame (what aiming leads by).
    engine::Vector3 velocity() const { return m_velocity; }

    // The nearest living creature other than this one within `range` (and `coneDegrees` of the heading
    // when given), or nullptr.
    Health* FindTarget(float range, float coneDegrees = 360) const;

private:
    void Launch(engine::Vector3 direction);

    engine::Vector2 m_stick;
    engine::Vector3 m_velocity;
    bool m_flying = false;
    float m_verticalSpeed = 0;
    float m_sprintLeft = 0;
    float m_dodgeLeft = 0;
    float m_dodgeDirection = 0;
    float m_speed = 0;
    double m_nextFire = 0;
    double m_nextMelee = 0;
    FireMode m_fireMode = FireMode::Single;
};

}  // namespace creature
