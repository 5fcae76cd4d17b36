#pragma once
// Fires at its targetter's current target at fireRate attacks per second through the launcher on its object
// (every target in range at once when isMultiAttack). Runs only while enabled: towers enable it while enemies
// are on the field; attacking enemies while they attack a tower.
#include <vector>

#include "towerdefense/level/RandomAudioSource.h"
#include "towerdefense/towers/Affector.h"
#include "towerdefense/towers/Targetter.h"

namespace Core::Health {
class Damager;
}

namespace TowerDefense::Towers {

class Launcher;

class AttackAffector : public Affector, public ITowerRadiusProvider {
public:
    engine::Ref<engine::GameObject> projectile;
    std::vector<engine::Ref<engine::Transform>> projectilePoints;
    engine::Ref<engine::Transform> epicenter;
    bool isMultiAttack = false;
    float fireRate = 1;
    engine::Ref<Level::RandomAudioSource> randomAudioSource;
    engine::Ref<Targetter> towerTargetter;
    engine::Color radiusEffectColor{1, 1, 1, 0.3f};

    void Initialize(const Core::Health::IAlignmentProvider* affectorAlignment) override { Initialize(affectorAlignment, -1); }
    void Initialize(const Core::Health::IAlignmentProvider* affectorAlignment, int mask) override;
    void OnCreate() override;
    float effectRadius() const override { return towerTargetter ? towerTargetter->effectRadius() : 0; }
    engine::Color effectColor() const override { return radiusEffectColor; }
    Targetter* targetter() const override { return towerTargetter.get(); }
    float searchRate() const { return towerTargetter ? towerTargetter->searchRate : 0; }
    void SetSearchRate(float rate) {
        if (towerTargetter) towerTargetter->searchRate = rate;
    }
    Core::Health::Damager* damagerProjectile() const;
    Core::Health::Targetable* trackingEnemy() const { return m_TrackingEnemy.get(); }
    float GetProjectileDamage() const;
    // Ascending by squared distance from the epicenter.
    bool ByDistance(const Core::Health::Targetable& first, const Core::Health::Targetable& second) const;

    void OnUpdate() override;
    void OnDestroy() override;

protected:
    virtual void SetUpTimers();
    virtual void OnFireTimer() {}
    virtual void FireProjectile();
    // Stops hearing the targetter it subscribed to.
    void StopListening();
    // Forgets the targetter's listeners and targets, then listens to its acquired and lost targets.
    void ListenToTargetter();
    void OnAcquiredTarget(Core::Health::Targetable* acquired) { m_TrackingEnemy = Core::Health::LifeRef<Core::Health::Targetable>(acquired); }
    void OnLostTarget() { m_TrackingEnemy.Reset(); }

    engine::Ref<Launcher> m_Launcher;
    // The targetter whose acquired and lost events this affector listens to.
    engine::Ref<Targetter> m_SubscribedTo;
    float m_FireTimer = 0;
    // Absent as soon as the target is removed, before the targetter's next update reports it lost.
    Core::Health::LifeRef<Core::Health::Targetable> m_TrackingEnemy;
};

}  // namespace TowerDefense::Towers
