/*
 * Gives the projectiles one place to turn a start and a target into something they can fire. A
 * ballistic shot fixes either the speed or the angle: CalculateBallisticFireAngle finds the angle
 * for a speed, and CalculateBallisticFireVectorFromAngle finds the speed for an angle. The
 * overloads without a gravity argument pass WorldGravity(), so both forms share one calculation.
 */
#pragma once
// Fire vectors, launch angles, flight times and leading points for straight and ballistic shots (angles in
// degrees; y up; out-of-reach ballistic shots give NaN angles and zero vectors). Stateless.
#include <cstdint>

#include "platform/engine/Engine.h"

namespace ActionGameFramework::Projectiles {

// The Use values return their own arc's angle even when it is NaN; the Prefer values take the
// other arc's angle if that one is a number.
enum class BallisticArcHeight : std::int32_t { UseHigh = 0, UseLow = 1, PreferHigh = 2, PreferLow = 3 };
enum class BallisticFireMode : std::int32_t { UseLaunchSpeed = 0, UseLaunchAngle = 1 };

class Ballistics {
public:
    using Vector3 = engine::Vector3;

    // v / |v|, or zero when |v| <= 0.00001.
    static Vector3 Normalize(Vector3 v);
    // The magnitude of the world gravity's vertical component.
    static float WorldGravity();

    // The result has length launchSpeed, with 0.001 used in place of zero; coinciding points give
    // a zero vector.
    static Vector3 CalculateLinearFireVector(Vector3 firePosition, Vector3 targetPosition, float launchSpeed);
    // Assumes the acceleration acts along the line of flight.
    static float CalculateLinearFlightTime(Vector3 firePosition, Vector3 targetPosition, float launchSpeed, float acceleration);
    // A higher precision means more passes, each refining the aim point; the target is taken to
    // keep its velocity.
    static Vector3 CalculateLinearLeadingTargetPoint(Vector3 firePosition, Vector3 targetPosition, Vector3 targetVelocity,
                                                     float launchSpeed, float acceleration, int precision = 2);

    // Measured from the horizontal: positive is upward, and a target straight below on a low arc
    // gives -90.
    static float CalculateBallisticFireAngle(Vector3 firePosition, Vector3 targetPosition, float launchSpeed,
                                             BallisticArcHeight arcHeight, float gravity);
    static float CalculateBallisticFireAngle(Vector3 firePosition, Vector3 targetPosition, float launchSpeed,
                                             BallisticArcHeight arcHeight) {
        return CalculateBallisticFireAngle(firePosition, targetPosition, launchSpeed, arcHeight, WorldGravity());
    }
    // The fireAngle has to belong to this speed and target, because only the height and the better
    // fitting distance are checked, not a hit.
    static float CalculateBallisticFlightTime(Vector3 firePosition, Vector3 targetPosition, float launchSpeed,
                                              float fireAngle, float gravity);
    static float CalculateBallisticFlightTime(Vector3 firePosition, Vector3 targetPosition, float launchSpeed, float fireAngle) {
        return CalculateBallisticFlightTime(firePosition, targetPosition, launchSpeed, fireAngle, WorldGravity());
    }
    static Vector3 CalculateBallisticFireVectorFromAngle(Vector3 firePosition, Vector3 targetPosition, float launchAngle,
                                                         float gravity);
    static Vector3 CalculateBallisticFireVectorFromAngle(Vector3 firePosition, Vector3 targetPosition, float launchAngle) {
        return CalculateBallisticFireVectorFromAngle(firePosition, targetPosition, launchAngle, WorldGravity());
    }
    // Its length is launchSpeed when the target can be reached.
    static Vector3 CalculateBallisticFireVectorFromVelocity(Vector3 firePosition, Vector3 targetPosition, float launchSpeed,
                                                            BallisticArcHeight arcHeight, float gravity);
    static Vector3 CalculateBallisticFireVectorFromVelocity(Vector3 firePosition, Vector3 targetPosition, float launchSpeed,
                                                            BallisticArcHeight arcHeight) {
        return CalculateBallisticFireVectorFromVelocity(firePosition, targetPosition, launchSpeed, arcHeight, WorldGravity());
    }
    // A zero vector means that some pass found no solution; it is not an aim point.
    static Vector3 CalculateBallisticLeadingTargetPointWithSpeed(Vector3 firePosition, Vector3 targetPosition,
                                                                 Vector3 targetVelocity, float launchSpeed,
                                                                 BallisticArcHeight arcHeight, float gravity, int precision = 2);
    static Vector3 CalculateBallisticLeadingTargetPointWithAngle(Vector3 firePosition, Vector3 targetPosition,
                                                                 Vector3 targetVelocity, float launchAngle,
                                                                 BallisticArcHeight arcHeight, float gravity, int precision = 2);

    // The rotation that raises a horizontal direction `dir` by `degrees` (about dir x up).
    static Vector3 RaiseDirection(Vector3 dir, float degrees);
};

}  // namespace ActionGameFramework::Projectiles
