#pragma once
// Shared helpers of the navigation tests: the gap level's landmarks and stepping until an agent is done.
#include <functional>

#include "platform/navigation/NavMesh.h"
#include "platform/navigation/NavMeshAgent.h"
#include "support/TestWorld.h"

namespace nav_test {

// tests/fixtures/navigation/gap.json: a 16 x 16 m floor at y 0, split along z = 0 by a wall 0.5 m thick
// with one 2 m gap between x = 1 and x = 3. The agent starts at (-5, 0, -5).
inline const engine::Vector3 k_start{-5, 0, -5};
inline const engine::Vector3 k_goal{-5, 0, 5};
constexpr float k_gapMinX = 1.0f, k_gapMaxX = 3.0f;
constexpr float k_wallHalfThickness = 0.25f;

// Steps until `done` holds or `seconds` pass; true when it held.
inline bool StepUntil(testing_support::TestWorld& w, float seconds, const std::function<bool()>& done) {
    int frames = static_cast<int>(seconds / w.dt());
    for (int i = 0; i < frames; ++i) {
        if (done()) return true;
        w.Step();
    }
    return done();
}

inline bool Settled(const engine::NavMeshAgent& a) { return !a.pathPending() && !a.hasPath(); }

inline float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
    a.y = b.y = 0;
    return engine::Vector3::Distance(a, b);
}

}  // namespace nav_test
