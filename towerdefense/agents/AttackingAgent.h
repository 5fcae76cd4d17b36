#pragma once
// An agent that, when its path is blocked, attacks the tower its targetter finds where the path ends, then
// walks on once that tower is gone.
#include "towerdefense/agents/Agent.h"

namespace TowerDefense::Towers {
class AttackAffector;
class Tower;
}  // namespace TowerDefense::Towers

namespace TowerDefense::Agents {

class AttackingAgent : public Agent {
public:
    void Initialize() override;
    void Remove() override;
    void OnCreate() override;

    Towers::Tower* targetTower() const { return m_TargetTower.get(); }

protected:
    void PathUpdate() override;
    void OnPartialPathUpdate() override;
    void AttackingUpdate();
    virtual void OnTargetTowerDestroyed(Core::Health::DamageableBehaviour* tower);
    void SetTargetTower(Towers::Tower* tower);
    void ReturnTargetterToAgent();

    engine::Ref<Towers::Tower> m_TargetTower;
    engine::Ref<Towers::AttackAffector> m_AttackAffector;
    bool m_IsAttacking = false;
};

}  // namespace TowerDefense::Agents
