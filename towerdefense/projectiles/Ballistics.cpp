/*
 * Solves the launch equations for straight and ballistic shots. The ballistic methods split a shot
 * into a horizontal distance and a height difference, solve for the missing angle or speed in that
 * vertical plane, and then turn the flat direction upward with RaiseDirection. The leading methods
 * build on the flight times: they guess an aim point, time the shot to it, move the point to where
 * the target will be by then, and repeat. An unreachable ballistic target shows up as the square
 * root of a negative number, and the resulting NaN is what the later checks look for.
 */
#include "towerdefense/projectiles/Ballistics.h"

#include <cmath>
#include <limits>

#include "platform/physics/Physics.h"

namespace ActionGameFramework::Projectiles {

namespace {
// The public methods take and return degrees, while the standard trigonometric functions work in
// radians.
constexpr float k_BallisticsRad2Deg = 57.29578f;
constexpr float k_BallisticsDeg2Rad = 0.017453292f;

float HorizontalDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}
}  // namespace

engine::Vector3 Ballistics::Normalize(Vector3 v) {
    const float m = v.magnitude();
    return m <= 0.00001f ? Vector3{} : v / m;
}

// The formulas below expect gravity as a positive magnitude, so the sign is dropped.
float Ballistics::WorldGravity() { return std::fabs(engine::Physics::gravity().y); }

engine::Vector3 Ballistics::CalculateLinearFireVector(Vector3 firePosition, Vector3 targetPosition, float launchSpeed) {
    // A zero speed would wipe out the direction as well. At 0.001 the squared length is 1e-6,
    // still enough for the projectiles to take a rotation from the vector.
    const float speed = launchSpeed == 0 ? 0.001f : launchSpeed;
    return Normalize(targetPosition - firePosition) * speed;
}

float Ballistics::CalculateLinearFlightTime(Vector3 firePosition, Vector3 targetPosition, float launchSpeed, float acceleration) {
    const float d = (targetPosition - firePosition).magnitude();
    const float v = launchSpeed, a = acceleration;
    // Solves d = v*t + a*t*t/2 in a form that does not divide by a, so zero acceleration simply
    // gives d / v. With v = 10, a = 5 and d = 30 the root is 20 and t = 60 / 30 = 2.
    return 2 * d / (std::sqrt(v * v + 2 * a * d) + v);
}

engine::Vector3 Ballistics::CalculateLinearLeadingTargetPoint(Vector3 firePosition, Vector3 targetPosition,
                                                              Vector3 targetVelocity, float launchSpeed, float acceleration,
                                                              int precision) {
    // Each pass times the flight to the last guess and moves the target on by that time. For a
    // target 10 away that recedes at 5, with a shot speed of 10 and no acceleration, the guesses
    // are 15, then 17.5, closing in on 20. A precision of zero returns the target's own position.
    Vector3 q = targetPosition;
    for (int i = 0; i < precision; ++i) {
        const float t = CalculateLinearFlightTime(firePosition, q, launchSpeed, acceleration);
        q = targetPosition + targetVelocity * t;
    }
    return q;
}

float Ballistics::CalculateBallisticFireAngle(Vector3 firePosition, Vector3 targetPosition, float launchSpeed,
                                              BallisticArcHeight arcHeight, float gravity) {
    const float x = HorizontalDistance(firePosition, targetPosition);
    const float y = targetPosition.y - firePosition.y;
    const bool high = arcHeight == BallisticArcHeight::UseHigh || arcHeight == BallisticArcHeight::PreferHigh;
    // With no horizontal distance the divisions by g * x below break down, so vertical shots are
    // settled here: straight up for a high arc or a target above, straight down for a low arc to a
    // target below.
    if (engine::Mathf::Approximately(x, 0)) {
        if (high || y > 0) return 90;
        if (y < 0) return -90;
    }
    const float v = launchSpeed, g = gravity;
    // Two angles reach a point within range. With v = 10, g = 10, x = 8 and y = 0, s is 60, so the
    // high angle is atan(160 / 80), about 63.4 degrees, and the low one atan(40 / 80), about 26.6.
    // At x = 10 both meet at 45 degrees, and beyond that s is NaN.
    const float s = std::sqrt(v * v * v * v - g * (g * x * x + 2 * y * v * v));
    const float highAngle = std::atan((v * v + s) / (g * x));
    const float lowAngle = std::atan((v * v - s) / (g * x));
    if (std::isnan(highAngle) && std::isnan(lowAngle)) return std::numeric_limits<float>::quiet_NaN();
    float chosen;
    switch (arcHeight) {
        case BallisticArcHeight::UseLow: chosen = lowAngle; break;
        case BallisticArcHeight::PreferHigh: chosen = std::isnan(highAngle) ? lowAngle : highAngle; break;
        case BallisticArcHeight::PreferLow: chosen = std::isnan(lowAngle) ? highAngle : lowAngle; break;
        default: chosen = highAngle; break;
    }
    return chosen * k_BallisticsRad2Deg;
}

float Ballistics::CalculateBallisticFlightTime(Vector3 firePosition, Vector3 targetPosition, float launchSpeed,
                                               float fireAngle, float gravity) {
    const float theta = fireAngle * k_BallisticsDeg2Rad;
    const float v = launchSpeed, g = gravity;
    const float sinT = std::sin(theta);
    // The shot passes the target's height at base - root while rising and at base + root while
    // falling. A target above the top of the arc makes the root NaN, and the comparisons below
    // then let NaN through to the caller.
    const float root = std::sqrt(2 * g * (firePosition.y - targetPosition.y) + v * v * sinT * sinT) / g;
    const float base = v * sinT / g;
    const float t1 = base - root, t2 = base + root;
    if (t1 <= 0) return t2;
    const float d = HorizontalDistance(firePosition, targetPosition);
    const float horizontal = v * std::cos(theta);
    // Both crossings lie ahead when the target is higher than the muzzle, so the one whose
    // horizontal travel fits the distance better wins. With v = 20, 30 degrees, g = 10 and a
    // target 3.75 higher, the times are 0.5 and 1.5; a distance of 8.66 picks 0.5 and 26 picks
    // 1.5.
    return std::fabs(d - horizontal * t2) <= std::fabs(d - horizontal * t1) ? t2 : t1;
}

engine::Vector3 Ballistics::RaiseDirection(Vector3 dir, float degrees) {
    const Vector3 axis = Vector3::Cross(dir, Vector3::up());
    // A vertical direction is parallel to up and gives no axis to turn about, so it comes back
    // unchanged.
    if (axis.sqrMagnitude() < 1e-12f) return dir;
    const Vector3 raised = engine::Quaternion::AngleAxis(degrees, axis) * dir;
    // The engine's handedness decides the sign that raises; a positive angle must point the shot upward.
    if ((raised.y - dir.y) * degrees >= 0) return raised;
    // Reached when the first turn went the wrong way, as when 30 degrees took y from 0 to -0.5;
    // the opposite turn gives 0.5.
    return engine::Quaternion::AngleAxis(-degrees, axis) * dir;
}

engine::Vector3 Ballistics::CalculateBallisticFireVectorFromAngle(Vector3 firePosition, Vector3 targetPosition,
                                                                  float launchAngle, float gravity) {
    const float dx = targetPosition.x - firePosition.x, dz = targetPosition.z - firePosition.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    const float theta = launchAngle * k_BallisticsDeg2Rad;
    const float radicand = 2 * (firePosition.y - targetPosition.y) * std::cos(theta) + 2 * d * std::sin(theta);
    const float r = std::sqrt(radicand);
    if (r <= 0) return Vector3{};
    // The speed at which the arc at this angle passes through the target. At 45 degrees, d = 10,
    // equal heights and g = 10, r is about 3.76 and the speed comes out as 10.
    const float speed = std::sqrt(1 / std::cos(theta)) * std::sqrt(gravity) * d / r;
    const Vector3 dir = d > 0 ? Vector3{dx / d, 0, dz / d} : Vector3::forward();
    return RaiseDirection(Normalize(dir), launchAngle) * speed;
}

engine::Vector3 Ballistics::CalculateBallisticFireVectorFromVelocity(Vector3 firePosition, Vector3 targetPosition,
                                                                     float launchSpeed, BallisticArcHeight arcHeight,
                                                                     float gravity) {
    const float angle = CalculateBallisticFireAngle(firePosition, targetPosition, launchSpeed, arcHeight, gravity);
    // The angle is tested before use, so an out-of-reach shot becomes a zero vector and no NaN
    // gets into the velocity.
    if (std::isnan(angle)) return Vector3{};
    const float dx = targetPosition.x - firePosition.x, dz = targetPosition.z - firePosition.z;
    const float d = std::sqrt(dx * dx + dz * dz);
    // A target straight above or below has no horizontal direction. Forward stands in, so that
    // RaiseDirection has something to turn to 90 or -90 degrees.
    const Vector3 dir = d > 0 ? Vector3{dx / d, 0, dz / d} : Vector3::forward();
    return RaiseDirection(Normalize(dir), angle) * launchSpeed;
}

engine::Vector3 Ballistics::CalculateBallisticLeadingTargetPointWithSpeed(Vector3 firePosition, Vector3 targetPosition,
                                                                          Vector3 targetVelocity, float launchSpeed,
                                                                          BallisticArcHeight arcHeight, float gravity,
                                                                          int precision) {
    Vector3 q = targetPosition;
    // Fewer than two passes means no leading at all, unlike the linear version, where a single
    // pass already leads.
    if (precision < 2) return q;
    for (int i = 0; i < precision; ++i) {
        const float angle = CalculateBallisticFireAngle(firePosition, q, launchSpeed, arcHeight, gravity);
        const float t = CalculateBallisticFlightTime(firePosition, q, launchSpeed, angle, gravity);
        if (std::isnan(angle) || std::isnan(t)) return Vector3{};
        q = targetPosition + targetVelocity * t;
    }
    return q;
}

engine::Vector3 Ballistics::CalculateBallisticLeadingTargetPointWithAngle(Vector3 firePosition, Vector3 targetPosition,
                                                                          Vector3 targetVelocity, float launchAngle,
                                                                          BallisticArcHeight, float gravity, int precision) {
    Vector3 q = targetPosition;
    if (precision < 2) return q;
    for (int i = 0; i < precision; ++i) {
        // The angle is fixed here, so the speed needed changes with each guess and has to be
        // solved again before the flight can be timed.
        const float s = CalculateBallisticFireVectorFromAngle(firePosition, q, launchAngle, gravity).magnitude();
        const float t = CalculateBallisticFlightTime(firePosition, q, s, launchAngle, gravity);
        if (std::isnan(s) || std::isnan(t)) return Vector3{};
        q = targetPosition + targetVelocity * t;
    }
    return q;
}

// These tables pair the enumerators with their names by hand; a new enumerator does not appear in
// them by itself.
BW_ENUM(BallisticArcHeight, "BallisticArcHeight",
        {{"UseHigh", BallisticArcHeight::UseHigh},
         {"UseLow", BallisticArcHeight::UseLow},
         {"PreferHigh", BallisticArcHeight::PreferHigh},
         {"PreferLow", BallisticArcHeight::PreferLow}});
BW_ENUM(BallisticFireMode, "BallisticFireMode",
        {{"UseLaunchSpeed", BallisticFireMode::UseLaunchSpeed}, {"UseLaunchAngle", BallisticFireMode::UseLaunchAngle}});

}  // namespace ActionGameFramework::Projectiles
