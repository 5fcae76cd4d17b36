// A frost tower's slow affector slows every enemy that enters its targetter's range, through the agent's own
// switched-off AgentSlower when its template carries one and through one it adds otherwise, and lifts the slow
// when the enemy leaves.
#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "core/pools/Poolable.h"
#include "towerdefense/agents/Agent.h"
#include "towerdefense/agents/AgentSlower.h"
#include "towerdefense/towers/PassiveAffector.h"
#include "towerdefense/towers/Targetter.h"

using namespace TowerDefense;
using testing_support::TestWorld;

TEST(SlowAffector, SlowsAnEnemyInRangeWithItsOwnSlowerOrOneItAdds) {
    for (const bool templateSlower : {true, false}) {
        SCOPED_TRACE(templateSlower ? "the template's slower" : "a slower added");
        TestWorld w;
        battle_testing::LoadLevel(w, {});
        engine::GameObject* tower = w.Create("frost");
        tower->SetActive(false);
        auto* targetter = tower->AddComponent<Towers::Targetter>();
        auto* slow = tower->AddComponent<Towers::SlowAffector>();
        slow->towerTargetter = engine::Ref<Towers::Targetter>(targetter);
        slow->slowFactor = 0.4f;
        tower->SetActive(true);  // its creation hook hears the targetter

        auto* agent = Core::Utilities::Poolable::TryGetPoolable<Agents::Agent>(*w->assets().LoadTemplate("td/enemies/walker"));
        ASSERT_NE(agent, nullptr);
        agent->Initialize();
        if (!templateSlower) {
            w->Destroy(agent->GetComponent<Agents::AgentSlower>());
            w.Step();
            ASSERT_EQ(agent->GetComponent<Agents::AgentSlower>(), nullptr);
        }
        const float full = agent->originalMovementSpeed();
        targetter->targetEntersRange.Raise(agent);
        EXPECT_FLOAT_EQ(agent->navMeshNavMeshAgent()->speed, 0.4f * full);
        ASSERT_EQ(agent->gameObject().GetComponents<Agents::AgentSlower>().size(), 1u);
        EXPECT_TRUE(agent->GetComponent<Agents::AgentSlower>()->slowing());
        targetter->targetExitsRange.Raise(agent);
        EXPECT_FLOAT_EQ(agent->navMeshNavMeshAgent()->speed, full);
        EXPECT_FALSE(agent->GetComponent<Agents::AgentSlower>()->slowing());
    }
}
