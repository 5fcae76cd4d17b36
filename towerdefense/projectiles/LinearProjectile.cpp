/*
 * Flies projectiles by setting the velocity of their Rigidbody, with homing and wobbling layered
 * on through overrides of Fire and OnUpdate. A fire call moves the projectile, works out a
 * velocity and calls the virtual Fire, which runs down the class chain to LinearProjectile::Fire,
 * where the shot is marked as fired. A homing shot needs SetHomingTarget before it is fired, or
 * Fire gives up. From the next frame on, OnUpdate rebuilds the velocity from the heading and the
 * current speed, using the target velocity sampled in OnFixedUpdate when leading. The wobbling
 * class passes through its own states first and ends in the homing update.
 */
#include "towerdefense/projectiles/LinearProjectile.h"

#include "towerdefense/projectiles/Ballistics.h"

namespace ActionGameFramework::Projectiles {

namespace {
// The limit on the squared length equals a length of 1e-6; anything shorter is treated as having
// no direction.
engine::Quaternion LinearLookRotation(engine::Vector3 v, engine::Quaternion fallback) {
    return v.sqrMagnitude() > 1e-12f ? engine::Quaternion::LookRotation(v) : fallback;
}
// The same, reading the body's rotation only when the direction is too short to look along.
engine::Quaternion LinearLookRotationOr(engine::Vector3 v, const engine::Rigidbody& body) {
    return v.sqrMagnitude() > 1e-12f ? engine::Quaternion::LookRotation(v) : body.rotation();
}
}  // namespace

// The reference can end up empty, which is why the methods below test it before use.
void LinearProjectile::OnCreate() { m_Rigidbody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>()); }

void LinearProjectile::MoveTo(engine::Vector3 startPoint) {
    if (m_Rigidbody) m_Rigidbody->SetPosition(startPoint);
    else transform().SetPosition(startPoint);
}

void LinearProjectile::FireAtPoint(engine::Vector3 startPoint, engine::Vector3 targetPoint) {
    MoveTo(startPoint);
    Fire(Ballistics::CalculateLinearFireVector(startPoint, targetPoint, startSpeed));
}

void LinearProjectile::FireInDirection(engine::Vector3 startPoint, engine::Vector3 fireVector) {
    MoveTo(startPoint);
    // Keeps a tiny velocity so the shot still has a direction. The change stays in startSpeed,
    // whereas FireAtPoint leaves the field alone and gets the same substitute inside Ballistics.
    if (startSpeed == 0) startSpeed = 0.001f;
    Fire(Ballistics::Normalize(fireVector) * startSpeed);
}

void LinearProjectile::FireAtVelocity(engine::Vector3 startPoint, engine::Vector3 fireVelocity) {
    MoveTo(startPoint);
    startSpeed = fireVelocity.magnitude();
    Fire(fireVelocity);
}

void LinearProjectile::Fire(engine::Vector3 firingVector) {
    m_Fired = true;
    // The frame stamp is what holds back steering and acceleration until the next frame. It is set
    // before the event, so listeners already see the shot as fired.
    m_FiredFrame = engine::Time::frameCount();
    const engine::Quaternion look = LinearLookRotation(firingVector, transform().rotation());
    if (m_Rigidbody) {
        m_Rigidbody->SetRotation(look);
        m_Rigidbody->SetVelocity(firingVector);
    } else {
        transform().SetRotation(look);
    }
    fired.Raise();
}

void LinearProjectile::Accelerate() {
    if (!m_Fired || acceleration == 0 || !m_Rigidbody) return;
    // Scaled by the frame time: an acceleration of 20 over a 0.02 s frame adds 0.4 along the
    // forward axis, whatever direction the velocity has.
    m_Rigidbody->SetVelocity(m_Rigidbody->velocity() + transform().forward() * (acceleration * engine::Time::deltaTime()));
}

void LinearProjectile::OnUpdate() {
    // A projectile that has not been fired gets through this test, and Accelerate itself then
    // turns it away.
    if (!firedThisFrame()) Accelerate();
}

void HomingLinearProjectile::SetHomingTarget(Core::Health::Targetable* target) {
    m_HomingTarget = Core::Health::LifeRef<Core::Health::Targetable>(target);
}

void HomingLinearProjectile::OnCreate() {
    // The base call comes first because it fetches the Rigidbody that steering depends on.
    LinearProjectile::OnCreate();
    LeadOnlyWhenAsked();
}

// Called at creation and again at each Fire, since leadTarget is a public setting that may change
// between shots.
void HomingLinearProjectile::LeadOnlyWhenAsked() {
    // The fixed step only samples the target's velocity to lead it: a shot that does not lead is off that walk.
    SetHookActive(engine::k_HookFixedUpdate, leadTarget);
}

void HomingLinearProjectile::Fire(engine::Vector3 firingVector) {
    LeadOnlyWhenAsked();
    // Giving up here leaves the fired flag and the velocity as they were and raises no event,
    // although the calling fire method has already moved the projectile to its start point.
    if (!m_HomingTarget) {
        engine::Log::Error("Homing target has not been specified. Aborting fire.");
        return;
    }
    LinearProjectile::Fire(firingVector);
}

float HomingLinearProjectile::CurrentSpeed() const { return m_Rigidbody ? m_Rigidbody->velocity().magnitude() : 0; }

engine::Vector3 HomingLinearProjectile::GetHeading() const {
    const Core::Health::Targetable* target = m_HomingTarget.get();
    // No target gives a zero heading, which the look helpers answer with their fallback rotation.
    return target ? HeadingTo(*target, CurrentSpeed()) : engine::Vector3{};
}

engine::Vector3 HomingLinearProjectile::HeadingTo(const Core::Health::Targetable& target, float speed) const {
    const engine::Vector3 own = transform().position();
    engine::Vector3 aim = target.position();
    // The lead is worked out from the speed the shot has now, not from startSpeed, so it stays
    // right as the shot accelerates.
    if (leadTarget)
        aim = Ballistics::CalculateLinearLeadingTargetPoint(own, aim, m_TargetVelocity, speed, acceleration,
                                                            leadingPrecision);
    return Ballistics::Normalize(aim - own);
}

void HomingLinearProjectile::OnFixedUpdate() {
    // The target's velocity is only read to lead it.
    if (!leadTarget) return;
    // When the target is gone the last sample stays, but the callers of HeadingTo check for a
    // target first, so it is not used.
    if (const Core::Health::Targetable* target = m_HomingTarget.get()) m_TargetVelocity = target->velocity();
}

void HomingLinearProjectile::HomeIn(engine::Rigidbody& body, const Core::Health::Targetable& target) {
    // The speed is read before the velocity is overwritten, so the turn changes direction only. If
    // the shot sits on its aim point the heading is zero and the body keeps its rotation.
    const float speed = body.velocity().magnitude();
    const engine::Quaternion look = LinearLookRotationOr(HeadingTo(target, speed), body);
    body.SetRotation(look);
    body.SetVelocity(look * engine::Vector3::forward() * speed);
}

void HomingLinearProjectile::OnUpdate() {
    if (!m_Fired || firedThisFrame()) return;
    engine::Rigidbody* body = m_Rigidbody.get();
    if (!body) return;
    const Core::Health::Targetable* target = m_HomingTarget.get();
    if (!target) {
        // With the target gone the body just faces along its velocity; acceleration stops too, as
        // this branch returns before Accelerate.
        body->SetRotation(LinearLookRotationOr(body->velocity(), *body));
        return;
    }
    HomeIn(*body, *target);
    // Added after the turn, so the gain becomes part of the speed that HomeIn reads and keeps in
    // the next frame.
    Accelerate();
}

// Picks two random angles within the magnitude either way, for use with Quaternion::Euler; the
// third stays zero.
engine::Vector3 WobblingHomingProjectile::DrawWobble() const {
    const float x = engine::Random::Range(-wobbleMagnitude, wobbleMagnitude);
    const float y = engine::Random::Range(-wobbleMagnitude, wobbleMagnitude);
    return {x, y, 0};
}

void WobblingHomingProjectile::Fire(engine::Vector3 firingVector) {
    m_TargetWobbleVector = DrawWobble();
    m_WobbleDuration = engine::Random::Range(wobbleTimeRange.x, wobbleTimeRange.y);
    // The base Fire raises the event, so a listener runs before the state and wobble timer below
    // are reset.
    HomingLinearProjectile::Fire(firingVector);
    m_State = State::Wobbling;
    m_CurrentWobbleTime = 0;
}

void WobblingHomingProjectile::OnUpdate() {
    if (firedThisFrame()) return;
    // Wobbling and turning need both a body and a target, so losing the target in any state falls
    // back to the homing update, which flies straight on.
    if (!m_HomingTarget || !m_Rigidbody) {
        HomingLinearProjectile::OnUpdate();
        return;
    }
    const float dt = engine::Time::deltaTime();
    switch (m_State) {
        case State::Wobbling: {
            m_CurrentWobbleTime += dt;
            if (m_CurrentWobbleTime >= m_WobbleDuration) {
                // The switch has already been entered, so this frame still wobbles and turning
                // begins with the next update.
                m_State = State::Turning;
                m_CurrentTurnTime = 0;
            }
            // Runs from 0 to 1 and also serves as the blend factor below. At the default rate of 4
            // a new wobble is drawn about every 0.25 s, starting again from no deflection.
            m_WobbleChangeTime += dt * wobbleDirectionChangeSpeed;
            if (m_WobbleChangeTime >= 1) {
                m_WobbleChangeTime = 0;
                m_TargetWobbleVector = DrawWobble();
                m_WobbleVector = {};
            }
            m_WobbleVector = engine::Vector3::Lerp(m_WobbleVector, m_TargetWobbleVector, m_WobbleChangeTime);
            // The angles turn the velocity the body already has, so the deflections add up over
            // the frames while the speed stays the same.
            const engine::Vector3 velocity = engine::Quaternion::Euler(m_WobbleVector) * m_Rigidbody->velocity();
            m_Rigidbody->SetVelocity(velocity);
            m_Rigidbody->SetRotation(LinearLookRotation(velocity, m_Rigidbody->rotation()));
            break;
        }
        case State::Turning: {
            m_CurrentTurnTime += dt;
            const float speed = CurrentSpeed();
            const engine::Quaternion target = LinearLookRotation(GetHeading(), m_Rigidbody->rotation());
            // Blends from the current rotation, not from the one at the start of the turn. With a
            // turningTime of 0.5, 0.1 s in covers a fifth of what remains, and the factor reaches
            // 1 at the end, so the shot faces its heading before it starts homing.
            const engine::Quaternion q = engine::Quaternion::Lerp(m_Rigidbody->rotation(), target,
                                                                  engine::Mathf::Clamp01(m_CurrentTurnTime / turningTime));
            m_Rigidbody->SetRotation(q);
            m_Rigidbody->SetVelocity(q * engine::Vector3::forward() * speed);
            if (m_CurrentTurnTime >= turningTime) m_State = State::Targeting;
            break;
        }
        // The homing update also accelerates, so a wobbling shot with a live target gains no speed
        // before this state.
        case State::Targeting: HomingLinearProjectile::OnUpdate(); break;
    }
}

BW_COMPONENT(LinearProjectile, "LinearProjectile") {
    t.Setting("acceleration", &LinearProjectile::acceleration);
    t.Setting("startSpeed", &LinearProjectile::startSpeed);
    t.Property("isFired", &LinearProjectile::isFired);
}
// Only the members added by this class are listed, with the inherited ones coming through Base.
// The target is not among them and has to be given in code through SetHomingTarget.
BW_COMPONENT(HomingLinearProjectile, "HomingLinearProjectile") {
    t.Base<LinearProjectile>();
    t.Setting("leadingPrecision", &HomingLinearProjectile::leadingPrecision);
    t.Setting("leadTarget", &HomingLinearProjectile::leadTarget);
}
BW_ENUM(WobblingHomingProjectile::State, "WobblingHomingProjectile.State",
        {{"Wobbling", WobblingHomingProjectile::State::Wobbling},
         {"Turning", WobblingHomingProjectile::State::Turning},
         {"Targeting", WobblingHomingProjectile::State::Targeting}});
// The state is bound through its const getter, so it can be read here but not set.
BW_COMPONENT(WobblingHomingProjectile, "WobblingHomingProjectile") {
    t.Base<HomingLinearProjectile>();
    t.Setting("wobbleTimeRange", &WobblingHomingProjectile::wobbleTimeRange);
    t.Setting("wobbleDirectionChangeSpeed", &WobblingHomingProjectile::wobbleDirectionChangeSpeed);
    t.Setting("wobbleMagnitude", &WobblingHomingProjectile::wobbleMagnitude);
    t.Setting("turningTime", &WobblingHomingProjectile::turningTime);
    t.Property("state", &WobblingHomingProjectile::state);
}

}  // namespace ActionGameFramework::Projectiles
