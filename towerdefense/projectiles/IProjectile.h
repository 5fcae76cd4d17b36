#pragma once
// What launchers fire: a physical projectile set going from a start point.
#include "platform/engine/Engine.h"

namespace ActionGameFramework::Projectiles {

class IProjectile {
public:
    virtual ~IProjectile() = default;
    engine::Event<> fired;

    virtual void FireAtPoint(engine::Vector3 startPoint, engine::Vector3 targetPoint) = 0;
    virtual void FireInDirection(engine::Vector3 startPoint, engine::Vector3 fireVector) = 0;
    virtual void FireAtVelocity(engine::Vector3 startPoint, engine::Vector3 fireVelocity) = 0;
};

}  // namespace ActionGameFramework::Projectiles
