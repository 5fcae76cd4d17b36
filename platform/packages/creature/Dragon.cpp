/*
 * Turns control calls into motion and attacks. SetJoystick, Jump, Sprint, Dodge and SetFlying only
 * change state such as the stick, the vertical speed and the timers; OnUpdate then applies it all
 * to the transform in one step. Fire and Melee act at once instead, each behind its own cooldown,
 * and share FindTarget to choose a creature. Being alive is read from Health on demand, so death
 * takes effect without a call to this component.
 */
#include "platform/packages/creature/Dragon.h"

#include <algorithm>
#include <cmath>

#include "platform/packages/creature/Abilities.h"
#include "platform/packages/creature/Fireball.h"
#include "platform/packages/creature/Health.h"
#include "platform/packages/creature/Water.h"
#include "platform/render/Terrain.h"

namespace creature {

using engine::Quaternion;
using engine::Vector2;
using engine::Vector3;

namespace {

// Drops the height, so that a pitched body still gives a level direction once normalized.
Vector3 Flat(Vector3 v) { return {v.x, 0, v.z}; }

// The same creature, or a part of it (a child collider, a rider).
bool IsPartOf(const engine::GameObject& part, const engine::GameObject& whole) {
    return &part == &whole || part.transform().IsChildOf(whole.transform());
}

}  // namespace

void Dragon::OnCreate() { m_flying = startFlying; }

// A dragon without a Health component counts as alive.
bool Dragon::isAlive() const {
    auto* health = GetComponent<Health>();
    return !health || !health->isDead();
}

// The comparison works because OnUpdate puts a landed dragon exactly at ground height. The
// vertical speed check makes a jump count as airborne at once, before the position has changed.
bool Dragon::isGrounded() const {
    if (m_flying || m_verticalSpeed != 0) return false;
    Vector3 p = transform().position();
    return p.y <= GroundAt(p);
}

float Dragon::GroundAt(Vector3 p) const {
    // A terrain's shape holds its basins too: the bottom of its water is its own ground.
    if (const engine::Terrain* terrain = engine::Terrain::At(p)) return terrain->HeightAt(p);
    // Over water on flat ground the water's bottom is the ground: the dragon can dive below the surface.
    float ground = groundHeight;
    // The lower of the two wins, so water never raises the ground.
    if (Water* water = Water::At(p)) ground = std::min(ground, water->bottom());
    return ground;
}

void Dragon::SetJoystick(Vector2 stick) {
    m_stick = {engine::Mathf::Clamp(stick.x, -1.0f, 1.0f), engine::Mathf::Clamp(stick.y, -1.0f, 1.0f)};
}

// Centres the stick and ends the sprint; flight, a dodge under way and vertical speed carry on.
void Dragon::Stop() {
    m_stick = {};
    m_sprintLeft = 0;
}

void Dragon::Jump() {
    if (!isAlive() || !isGrounded()) return;
    m_verticalSpeed = jumpSpeed;
}

// A dead dragon can't take off but can be set down. Clearing the vertical speed keeps a jump or
// fall from carrying over into the new mode.
void Dragon::SetFlying(bool flying) {
    if (flying && !isAlive()) return;
    m_flying = flying;
    m_verticalSpeed = 0;
}

// Only starts the timer; stamina is spent in OnUpdate. A repeated call resets the time to
// sprintDuration and doesn't add to it.
void Dragon::Sprint() {
    auto* abilities = GetComponent<Abilities>();
    if (isAlive() && (!abilities || abilities->stamina() > 0)) m_sprintLeft = sprintDuration;
}

// Ignored during a dodge, so a second call can neither prolong nor reverse it. Only the sign of
// `direction` counts.
void Dragon::Dodge(float direction) {
    if (!isAlive() || direction == 0 || isDodging()) return;
    m_dodgeDirection = direction > 0 ? 1.0f : -1.0f;
    m_dodgeLeft = dodgeTime;
}

void Dragon::ToggleFireMode() {
    m_fireMode = m_fireMode == FireMode::Single ? FireMode::Spread : FireMode::Single;
}

void Dragon::OnUpdate() {
    float dt = engine::Time::deltaTime();
    // The velocity below is divided by dt.
    if (dt <= 0) return;
    engine::Transform& t = transform();
    // Death ends flight and clears the controls, but the update goes on, so gravity brings the
    // body down to the ground.
    if (!isAlive()) {
        m_flying = false;
        m_stick = {};
        m_sprintLeft = 0;
        m_dodgeLeft = 0;
    }

    // Turning comes first, so this frame's movement already follows the new heading.
    t.Rotate({0, m_stick.x * turnSpeed * dt, 0}, true);
    float boost = 1;
    if (m_sprintLeft > 0) {
        auto* abilities = GetComponent<Abilities>();
        if (abilities && !abilities->SpendSprint(dt)) {
            m_sprintLeft = 0;  // out of stamina
        } else {
            boost = sprintMultiplier;
            m_sprintLeft = std::max(0.0f, m_sprintLeft - dt);
        }
    }
    Vector3 heading = Flat(t.forward()).normalized();
    Vector3 p = t.position();
    if (m_flying) {
        // Flight moves at cruise speed whatever the stick says; its y only changes the height.
        m_speed = forwardSpeed * boost;
        p += heading * (m_speed * dt);
        p.y += m_stick.y * climbSpeed * dt;
    } else {
        // Pulling the stick back gives a negative speed, which walks backwards.
        m_speed = m_stick.y * walkSpeed * boost;
        p += heading * (m_speed * dt);
        m_verticalSpeed -= gravity * dt;
        p.y += m_verticalSpeed * dt;
    }
    if (m_dodgeLeft > 0) {
        // The last step is cut to the time left, so the dodge covers dodgeDistance at any frame
        // rate. With 5 m in 0.25 s and frames of 0.1 s, the steps are 2, 2 and 1 m.
        float step = std::min(dt, m_dodgeLeft);
        Vector3 side = Flat(t.right()).normalized();
        p += side * (m_dodgeDirection * dodgeDistance * step / dodgeTime);
        m_dodgeLeft -= step;
    }
    // Sampled at the new position, after walking and dodging, so the dragon follows rising
    // terrain. Landing clears the fall speed that gravity adds in each walking frame.
    const float ground = GroundAt(p);
    if (p.y <= ground) {
        p.y = ground;
        m_verticalSpeed = 0;
    }
    p.y = std::min(p.y, maxAltitude);
    // Taken from the real displacement after the limits, so it includes dodges and leaves out
    // motion the ground or ceiling stopped.
    m_velocity = (p - t.position()) / dt;
    t.SetPosition(p);
}

// Scans the live Health components and keeps the closest that passes. Range is measured to the
// edge of the creature, as its hitRadius is added.
Health* Dragon::FindTarget(float range, float coneDegrees) const {
    Vector3 from = transform().position();
    Vector3 heading = Flat(transform().forward()).normalized();
    Health* best = nullptr;
    float bestDistance = 0;
    for (Health* h : Health::Live()) {
        if (h->isDead() || IsPartOf(h->gameObject(), gameObject())) continue;
        Vector3 to = h->transform().position() - from;
        float distance = to.magnitude();
        if (distance > range + h->hitRadius) continue;
        // The angle is allowed to each side of the level heading, so 20 spans 40 degrees in all,
        // and height difference counts towards it. The test is skipped for a creature whose
        // hitRadius already covers this position, where the direction says little.
        if (coneDegrees < 360 && distance > h->hitRadius && Vector3::Angle(heading, to) > coneDegrees) continue;
        if (!best || distance < bestDistance) {
            best = h;
            bestDistance = distance;
        }
    }
    return best;
}

// The checks run from free to costly: mana is spent only once the cooldown has passed, and the
// cooldown starts only once the mana is paid. A spread burst is paid once for its three fireballs.
bool Dragon::Fire() {
    double now = engine::Time::time();
    if (!isAlive() || now < m_nextFire) return false;
    if (auto* abilities = GetComponent<Abilities>()) {
        float cost = m_fireMode == FireMode::Spread ? abilities->fireBreathCost : abilities->fireballCost;
        if (!abilities->SpendMana(cost)) return false;  // out of mana
    }
    m_nextFire = now + fireCooldown;
    Vector3 aim = Flat(transform().forward()).normalized();
    if (Health* target = FindTarget(autoAimRange, autoAimAngle)) {
        Vector3 origin = transform().TransformPoint(muzzleOffset);
        Vector3 at = target->transform().position();
        Vector3 targetVelocity;
        if (auto* flier = target->GetComponent<Dragon>()) targetVelocity = flier->velocity();
        // Two refinements of the meeting point are plenty at these speeds.
        for (int pass = 0; pass < 2 && fireballSpeed > 0; ++pass)
            at = target->transform().position() + targetVelocity * (Vector3::Distance(at, origin) / fireballSpeed);
        Vector3 to = at - origin;
        if (to.sqrMagnitude() > 0) aim = to.normalized();
    }
    Launch(aim);
    if (m_fireMode == FireMode::Spread) {
        Launch(Quaternion::AngleAxis(spreadAngle, Vector3::up()) * aim);
        Launch(Quaternion::AngleAxis(-spreadAngle, Vector3::up()) * aim);
    }
    fired.Raise();
    return true;
}

// Uses the template when there is one, else a bare object, and adds a Fireball component where it
// is lacking, so either kind can be launched. The dragon's own object is passed along with the
// shot.
void Dragon::Launch(Vector3 direction) {
    engine::World& world = engine::World::Current();
    Vector3 origin = transform().TransformPoint(muzzleOffset);
    Quaternion rotation = Quaternion::LookRotation(direction);
    engine::GameObject* ball = nullptr;
    if (fireballTemplate) {
        ball = world.Spawn(*fireballTemplate, origin, rotation);
    } else {
        ball = world.CreateObject("Fireball");
        ball->transform().SetPositionAndRotation(origin, rotation);
    }
    auto* fireball = ball->GetComponent<Fireball>();
    if (!fireball) fireball = ball->AddComponent<Fireball>();
    fireball->Launch(gameObject(), direction * fireballSpeed, fireballDamage, fireballLifetime);
}

bool Dragon::Melee() {
    double now = engine::Time::time();
    if (!isAlive() || now < m_nextMelee) return false;
    // The cooldown starts before the search, so a swing that hits nothing uses it up too.
    m_nextMelee = now + meleeCooldown;
    Health* target = FindTarget(meleeRange);
    if (!target) return false;
    target->TakeDamage(meleeDamage);
    meleeHit.Raise(*target);
    return true;
}

BW_ENUM(FireMode, "FireMode", {{"Single", FireMode::Single}, {"Spread", FireMode::Spread}});

BW_COMPONENT(Dragon, "Dragon") {
    t.Setting("walkSpeed", &Dragon::walkSpeed);
    t.Setting("forwardSpeed", &Dragon::forwardSpeed);
    t.Setting("sprintMultiplier", &Dragon::sprintMultiplier);
    t.Setting("sprintDuration", &Dragon::sprintDuration);
    t.Setting("turnSpeed", &Dragon::turnSpeed);
    t.Setting("climbSpeed", &Dragon::climbSpeed);
    t.Setting("jumpSpeed", &Dragon::jumpSpeed);
    t.Setting("gravity", &Dragon::gravity);
    t.Setting("groundHeight", &Dragon::groundHeight);
    t.Setting("maxAltitude", &Dragon::maxAltitude);
    t.Setting("startFlying", &Dragon::startFlying);
    t.Setting("dodgeDistance", &Dragon::dodgeDistance);
    t.Setting("dodgeTime", &Dragon::dodgeTime);
    t.Setting("fireballTemplate", &Dragon::fireballTemplate);
    t.Setting("fireballSpeed", &Dragon::fireballSpeed);
    t.Setting("fireballDamage", &Dragon::fireballDamage);
    t.Setting("fireballLifetime", &Dragon::fireballLifetime);
    t.Setting("fireCooldown", &Dragon::fireCooldown);
    t.Setting("spreadAngle", &Dragon::spreadAngle);
    t.Setting("autoAimAngle", &Dragon::autoAimAngle);
    t.Setting("autoAimRange", &Dragon::autoAimRange);
    t.Setting("muzzleOffset", &Dragon::muzzleOffset);
    t.Setting("meleeRange", &Dragon::meleeRange);
    t.Setting("meleeDamage", &Dragon::meleeDamage);
    t.Setting("meleeCooldown", &Dragon::meleeCooldown);
    t.Property("isFlying", &Dragon::isFlying);
    t.Property("isSprinting", &Dragon::isSprinting);
    t.Property("fireMode", &Dragon::fireMode);
    t.Property("currentSpeed", &Dragon::currentSpeed);
    t.Method("SetJoystick", &Dragon::SetJoystick);
    t.Method("Stop", &Dragon::Stop);
    t.Method("Jump", &Dragon::Jump);
    t.Method("ToggleFly", &Dragon::ToggleFly);
    t.Method("SetFlying", &Dragon::SetFlying);
    t.Method("Sprint", &Dragon::Sprint);
    t.Method("Dodge", &Dragon::Dodge);
    t.Method("Fire", &Dragon::Fire);
    t.Method("ToggleFireMode", &Dragon::ToggleFireMode);
    t.Method("Melee", &Dragon::Melee);
}

}  // namespace creature
