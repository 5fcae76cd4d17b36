/*
 * Gives an enemy a fresh random look whenever it is enabled and spins it while it is in use. The
 * template's rotation and scale are saved at creation, and enabling starts from them, so a pooled
 * enemy does not carry over the look of its previous use. Centring is left to a short routine that
 * runs after the enemy has been placed.
 */
#include "runner/ObstacleContrller.h"

#include "runner/RoadManager.h"

namespace Skylane {

namespace {
engine::Vector3 RandomBetween(engine::Vector3 a, engine::Vector3 b) {
    // Separate declarators fix the order of the draws as x, y, z; as function arguments their
    // order would be unspecified.
    const float x = engine::Random::Range(a.x, b.x), y = engine::Random::Range(a.y, b.y), z = engine::Random::Range(a.z, b.z);
    return {x, y, z};
}
}  // namespace

void ObstacleContrller::OnCreate() {
    m_BaseRotation = transform().localRotation();
    m_BaseScale = transform().localScale();
}

void ObstacleContrller::OnEnable() {
    engine::Transform& t = transform();
    // Needed because the random scale below is applied on some uses and skipped on others.
    t.SetLocalScale(m_BaseScale);
    if (randomRotationAtStart) t.SetRotation(engine::Quaternion::Euler(RandomBetween(minRotation, maxRotation)));
    else t.SetLocalRotation(m_BaseRotation);
    // The draw stays within 0.001 to 0.999, so a frequency of 0 never passes and a frequency of 1
    // always does.
    if (engine::Random::Range(0.001f, 0.999f) <= scaleFrequency) t.SetLocalScale(RandomBetween(minScale, maxScale));
    currentSpeedRotation = engine::Random::Range(minSpeedRotation, maxSpeedRotaion);
    isRotate = engine::Random::Range(0.001f, 0.999f) <= rotationFrequency;
    // The routine would change nothing for an enemy that is not centred; starting it costs an allocation.
    if (isCenter) StartRoutine(CR_SetPosition());
}

engine::Routine ObstacleContrller::CR_SetPosition() {
    // PlaneController sets the position after taking the copy from its pool; centring at once
    // would be overwritten by that.
    co_await engine::Seconds(0.05);
    if (!isCenter) co_return;
    RoadManager* road = RoadManager::Instance();
    const float h = road ? road->tunnelHeight : 4.0f;
    engine::Transform& t = transform();
    t.SetLocalPosition(engine::Vector3{0, h / 2, t.localPosition().z});
}

void ObstacleContrller::OnUpdate() {
    // With dirRotation z 10, speed 4 and a frame of 0.02 s, the turn is 0.8 degrees.
    if (isRotate) transform().Rotate(dirRotation * (currentSpeedRotation * engine::Time::deltaTime()));
}

BW_COMPONENT(ObstacleContrller, "ObstacleContrller") {
    t.Setting("isCenter", &ObstacleContrller::isCenter);
    t.Setting("scaleFrequency", &ObstacleContrller::scaleFrequency);
    t.Setting("minScale", &ObstacleContrller::minScale);
    t.Setting("maxScale", &ObstacleContrller::maxScale);
    t.Setting("randomRotationAtStart", &ObstacleContrller::randomRotationAtStart);
    t.Setting("minRotation", &ObstacleContrller::minRotation);
    t.Setting("maxRotation", &ObstacleContrller::maxRotation);
    t.Setting("rotationFrequency", &ObstacleContrller::rotationFrequency);
    t.Setting("dirRotation", &ObstacleContrller::dirRotation);
    t.Setting("minSpeedRotation", &ObstacleContrller::minSpeedRotation);
    t.Setting("maxSpeedRotaion", &ObstacleContrller::maxSpeedRotaion);
    t.Setting("currentSpeedRotation", &ObstacleContrller::currentSpeedRotation);
    t.Setting("isRotate", &ObstacleContrller::isRotate);
}

}  // namespace Skylane
