// World placement through a hierarchy: what a cached world pose must keep true after every kind of change, and the
// version that tells a mirroring system (physics) which transforms moved.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Allows for float rounding in positions, directions and scales of the small sizes these tests
// use.
constexpr float k_transformEps = 1e-4f;

void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, k_transformEps);
    EXPECT_NEAR(actual.y, expected.y, k_transformEps);
    EXPECT_NEAR(actual.z, expected.z, k_transformEps);
}

// The world placement worked out from the local values alone, with no cache.
Matrix4x4 TransformFromLocals(const Transform& t) {
    // The reference the cached values are held against. It reads local values alone, so a stale
    // world pose cannot slip into it.
    Matrix4x4 m = Matrix4x4::TRS(t.localPosition(), t.localRotation(), t.localScale());
    // Each ancestor's matrix is multiplied in from the left, because a point goes through the
    // transform's own placement first and the root's last.
    for (const Transform* p = t.parent(); p; p = p->parent())
        m = Matrix4x4::TRS(p->localPosition(), p->localRotation(), p->localScale()) * m;
    return m;
}

void ExpectPlacedAsItsLocalsSay(const Transform& t) {
    const Matrix4x4 truth = TransformFromLocals(t);
    ExpectNear(t.position(), truth.MultiplyPoint({0, 0, 0}));
    // The difference between the images of (0, 0, 1) and the origin drops the translation;
    // normalising drops the length a scale would add.
    ExpectNear(t.forward(), (truth.MultiplyPoint({0, 0, 1}) - truth.MultiplyPoint({0, 0, 0})).normalized());
    ExpectNear(t.TransformPoint({1, 2, 3}), truth.MultiplyPoint({1, 2, 3}));
}

// top (root) > middle > leaf, plus an unrelated root `other` and a sibling of the leaf.
struct Chain {
    TestWorld w;
    Transform *top, *middle, *leaf, *sibling, *other;
    Chain() {
        top = &w.Create("top")->transform();
        middle = &w.Create("middle", top)->transform();
        leaf = &w.Create("leaf", middle)->transform();
        sibling = &w.Create("sibling", middle)->transform();
        other = &w.Create("other")->transform();
        // With no turn or scale, the leaf stands at (10, 0, 0) + (0, 2, 0) + (1, 0, 0) = (11, 2,
        // 0), the starting point for the expected values in the tests below.
        top->SetLocalPosition({10, 0, 0});
        middle->SetLocalPosition({0, 2, 0});
        leaf->SetLocalPosition({1, 0, 0});
        other->SetLocalPosition({0, 0, 5});
    }
};

TEST(TransformWorldPose, EveryChangeAboveOrAtATransformReachesItsWorldPlacement) {
    struct Case {
        const char* name;
        std::function<void(Chain&)> change;
        Vector3 leafPosition;
        Vector3 leafForward;
        Vector3 leafScale;
    };
    // The leaf lies at (1, 2, 0) as seen from top. Turning top by 90 degrees about y takes that to
    // (0, 2, -1), which gives (10, 2, -1) in the world. Scaling top by (2, 3, 1) takes it to (2,
    // 6, 0), which gives (12, 6, 0). Under other, with local values kept, the leaf comes to (0, 0,
    // 5) + (0, 2, 0) + (1, 0, 0) = (1, 2, 5).
    const Case cases[] = {
        {"nothing", [](Chain&) {}, {11, 2, 0}, {0, 0, 1}, {1, 1, 1}},
        {"leaf moved", [](Chain& c) { c.leaf->SetLocalPosition({3, 0, 0}); }, {13, 2, 0}, {0, 0, 1}, {1, 1, 1}},
        {"top moved", [](Chain& c) { c.top->SetPosition({0, 0, 0}); }, {1, 2, 0}, {0, 0, 1}, {1, 1, 1}},
        {"top turned", [](Chain& c) { c.top->SetLocalEulerAngles({0, 90, 0}); }, {10, 2, -1}, {1, 0, 0}, {1, 1, 1}},
        {"middle turned", [](Chain& c) { c.middle->Rotate({0, 180, 0}); }, {9, 2, 0}, {0, 0, -1}, {1, 1, 1}},
        {"top scaled", [](Chain& c) { c.top->SetLocalScale({2, 3, 1}); }, {12, 6, 0}, {0, 0, 1}, {2, 3, 1}},
        {"middle re-parented keeping local values",
         [](Chain& c) { c.middle->SetParent(c.other, false); }, {1, 2, 5}, {0, 0, 1}, {1, 1, 1}},
        {"middle re-parented keeping its placement",
         [](Chain& c) { c.middle->SetParent(c.other, true); }, {11, 2, 0}, {0, 0, 1}, {1, 1, 1}},
        {"middle made a root", [](Chain& c) { c.middle->SetParent(nullptr, false); }, {1, 2, 0}, {0, 0, 1}, {1, 1, 1}},
        {"top turned then moved by its new axes",
         [](Chain& c) {
             c.top->SetLocalEulerAngles({0, 90, 0});
             // Translate moves along the transform's own axes. After the turn its z axis points
             // along world x, so the leaf goes from (10, 2, -1) to (11, 2, -1).
             c.top->Translate({0, 0, 1});
         },
         {11, 2, -1}, {1, 0, 0}, {1, 1, 1}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Chain c;
        // Read everything once so every cache is filled before the change.
        (void)c.leaf->position();
        (void)c.leaf->rotation();
        (void)c.leaf->lossyScale();
        (void)c.sibling->localToWorldMatrix();
        k.change(c);
        ExpectNear(c.leaf->position(), k.leafPosition);
        ExpectNear(c.leaf->forward(), k.leafForward);
        ExpectNear(c.leaf->lossyScale(), k.leafScale);
        ExpectNear(c.leaf->TransformPoint({0, 0, 0}), k.leafPosition);
        ExpectNear(c.leaf->localToWorldMatrix().MultiplyPoint({0, 0, 0}), k.leafPosition);
        // The way back must follow the change as well: the leaf's world position, seen from the
        // leaf, is its own origin.
        ExpectNear(c.leaf->InverseTransformPoint(k.leafPosition), {0, 0, 0});
    }
}

TEST(TransformWorldPose, TheVersionMovesExactlyWhenTheWorldPlacementMayHaveChanged) {
    struct Case {
        const char* name;
        std::function<void(Chain&)> change;
        bool leafMoves;
    };
    // The last rows must leave the version alone. (1, 0, 0) is the position the leaf already has,
    // so setting it again is no move, and neither a sibling, an unrelated root nor the order of
    // children affects where the leaf stands.
    const Case cases[] = {
        {"leaf moved", [](Chain& c) { c.leaf->SetLocalPosition({2, 0, 0}); }, true},
        {"leaf turned", [](Chain& c) { c.leaf->SetLocalRotation(Quaternion::Euler(0, 10, 0)); }, true},
        {"leaf scaled", [](Chain& c) { c.leaf->SetLocalScale({2, 2, 2}); }, true},
        {"top moved", [](Chain& c) { c.top->SetPosition({0, 1, 0}); }, true},
        {"middle turned", [](Chain& c) { c.middle->SetEulerAngles({0, 45, 0}); }, true},
        {"leaf re-parented", [](Chain& c) { c.leaf->SetParent(c.other, false); }, true},
        {"middle re-parented", [](Chain& c) { c.middle->SetParent(c.other); }, true},
        {"same position set again", [](Chain& c) { c.leaf->SetLocalPosition({1, 0, 0}); }, false},
        {"same parent set again", [](Chain& c) { c.leaf->SetParent(c.middle); }, false},
        {"sibling moved", [](Chain& c) { c.sibling->SetLocalPosition({0, 9, 0}); }, false},
        {"other root moved", [](Chain& c) { c.other->SetPosition({1, 1, 1}); }, false},
        {"sibling order changed", [](Chain& c) { c.leaf->SetAsLastSibling(); }, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Chain c;
        std::uint32_t before = c.leaf->worldPoseVersion();
        k.change(c);
        // Only equality is compared, so the test does not depend on how far the version advances
        // for one change.
        EXPECT_EQ(c.leaf->worldPoseVersion() != before, k.leafMoves);
    }
    // A second change before anyone looks, and a change after a look, both show.
    Chain c;
    std::uint32_t seen = c.leaf->worldPoseVersion();
    c.top->SetPosition({1, 0, 0});
    // The second move finds the leaf already marked. The version read afterwards must still differ
    // from the one seen before both moves.
    c.top->SetPosition({2, 0, 0});
    std::uint32_t after = c.leaf->worldPoseVersion();
    EXPECT_NE(after, seen);
    c.middle->SetLocalPosition({0, 3, 0});
    EXPECT_NE(c.leaf->worldPoseVersion(), after);
    // Top is at (2, 0, 0) and middle now at (0, 3, 0), so the leaf is at (3, 3, 0).
    ExpectNear(c.leaf->position(), {3, 3, 0});
}

TEST(TransformWorldPose, AWatcherHearsOfEachMoveOnceUntilItLooksAgain) {
    // One watcher serves two transforms, told apart by the tag given to SetWatcher, which is the
    // index into heard. It is declared before the chain and so outlives the transforms that point
    // to it.
    struct Counter : TransformWatcher {
        int heard[2] = {0, 0};
        void TransformMoved(int tag) override { ++heard[tag]; }
    } counter;
    Chain c;
    c.leaf->SetWatcher(&counter, 0);
    c.other->SetWatcher(&counter, 1);
    (void)c.leaf->worldPoseVersion();
    (void)c.other->worldPoseVersion();
    // These three moves reach the leaf in different ways: through its grandparent, through its
    // parent and by its own position. Reading the version just before counted as a look, so the
    // first of them is news and the others are not.
    c.top->SetPosition({0, 5, 0});
    c.middle->SetLocalPosition({0, 1, 0});
    c.leaf->SetLocalPosition({4, 0, 0});
    EXPECT_EQ(counter.heard[0], 1) << "three moves before a look are one piece of news";
    EXPECT_EQ(counter.heard[1], 0) << "an unrelated root did not move";
    (void)c.leaf->worldPoseVersion();
    c.sibling->SetLocalPosition({1, 1, 1});
    EXPECT_EQ(counter.heard[0], 1) << "a sibling's move is not the leaf's";
    c.leaf->SetParent(c.other, false);
    EXPECT_EQ(counter.heard[0], 2) << "a re-parent after a look is news again";
    c.leaf->SetWatcher(nullptr, -1);
    (void)c.leaf->worldPoseVersion();
    // The leaf is now a child of other, so this moves it too, but its watcher is gone. The watch
    // on other is still in place and hears its first move.
    c.other->SetPosition({9, 9, 9});
    EXPECT_EQ(counter.heard[0], 2) << "no longer watched";
    EXPECT_EQ(counter.heard[1], 1);
}

// A transform that moves while nothing below it is read marks itself alone; these are the ways a read, a move, a
// re-parent or a switch between them could leave a cached placement behind.
TEST(TransformWorldPose, MovesReachEveryTransformHoweverReadsAndReparentsInterleave) {
    struct Case {
        const char* name;
        std::function<void(Chain&)> steps;
    };
    const Case cases[] = {
        {"parent moved, child read, parent moved again",
         [](Chain& c) {
             c.middle->SetLocalPosition({0, 3, 0});
             (void)c.leaf->position();
             // The read made the leaf current again, so this move has to mark it a second time and
             // cannot rely on the mark from the first move.
             c.middle->SetLocalPosition({0, 4, 0});
         }},
        {"top moved twice with only the middle read between",
         [](Chain& c) {
             c.top->SetPosition({1, 0, 0});
             (void)c.middle->position();
             // The read brought the middle up to date and left the leaf stale below it. This move
             // must still reach the middle, whatever state the transforms under it are in.
             c.top->SetPosition({2, 0, 0});
         }},
        {"nested moves, top then middle then top, reading the leaf after each",
         [](Chain& c) {
             c.top->SetLocalEulerAngles({0, 90, 0});
             (void)c.leaf->rotation();
             c.middle->SetLocalPosition({0, 0, 2});
             (void)c.leaf->position();
             c.top->SetLocalScale({2, 2, 2});
         }},
        {"sibling read, then the shared parent moved",
         [](Chain& c) {
             c.top->SetPosition({0, 0, 0});
             (void)c.sibling->position();
             c.middle->SetLocalEulerAngles({0, 45, 0});
         }},
        {"leaf re-parented under a root whose children all went stale, read, that root moved",
         [](Chain& c) {
             (void)c.other->position();
             c.leaf->SetParent(c.other, true);
             (void)c.leaf->position();
             // The leaf joined other after other's pose had been read, so this move must find it
             // among the children and mark it.
             c.other->SetPosition({-3, 0, 0});
         }},
        {"middle re-parented away, then its old parent and its new one moved",
         [](Chain& c) {
             (void)c.leaf->position();
             c.middle->SetParent(c.other, false);
             // Top is no longer above the leaf, so this must not shift it, while the turn of other
             // below must.
             c.top->SetPosition({7, 7, 7});
             (void)c.leaf->position();
             c.other->SetLocalEulerAngles({0, -90, 0});
         }},
        {"read, switched off, moved, switched on",
         [](Chain& c) {
             (void)c.leaf->position();
             c.middle->gameObject().SetActive(false);
             // Moves count while an object is switched off too: the pose read next must include
             // this one, and switching on must not bring an older pose back.
             c.top->SetPosition({0, 5, 0});
             (void)c.leaf->position();
             c.middle->gameObject().SetActive(true);
             c.top->SetPosition({0, 6, 0});
         }},
        {"world setters on the leaf between moves of the top",
         [](Chain& c) {
             c.top->SetLocalEulerAngles({0, 30, 0});
             // A world setter has to work out local values from the parent's world pose. Top has
             // just been turned and nothing read since, so that pose must be refreshed first or
             // the wrong local position is stored.
             c.leaf->SetPosition({4, 4, 4});
             c.top->SetPosition({0, 0, 0});
             c.leaf->SetRotation(Quaternion::Euler(0, 10, 0));
             c.top->SetLocalEulerAngles({0, 60, 0});
         }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Chain c;
        (void)c.top->position();
        k.steps(c);
        // The leaf is checked first, so its read has to refresh the chain above it without help
        // from earlier reads of its parents.
        for (Transform* t : {c.leaf, c.sibling, c.middle, c.top, c.other}) {
            SCOPED_TRACE(t->gameObject().name());
            ExpectPlacedAsItsLocalsSay(*t);
        }
    }
}

// A seeded run of moves, turns, re-parents, switches and reads of single transforms over a small tree (each read
// refreshes a chain and leaves the rest as it was, so every mix of stale and current transforms comes up): every
// read must agree with the local values, and the version must have moved whenever the placement did.
TEST(TransformWorldPose, ARunOfRandomChangesAndReadsAlwaysReadsTheTruth) {
    TestWorld w;
    std::vector<Transform*> all;
    all.push_back(&w.Create("t0")->transform());
    // The parent of number i is (i - 1) / 2, which makes a binary tree: 1 and 2 hang under 0, and
    // 7 and 8 under 3.
    for (int i = 1; i < 9; ++i) all.push_back(&w.Create("t" + std::to_string(i), all[static_cast<std::size_t>((i - 1) / 2)])->transform());
    std::vector<Vector3> seenAt(all.size());
    std::vector<std::uint32_t> seenVersion(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        seenAt[i] = all[i]->position();
        seenVersion[i] = all[i]->worldPoseVersion();
    }
    // The fixed seed makes a failing run repeat itself, so the step number in the trace leads back
    // to the same change.
    std::mt19937 random(7);
    auto pick = [&] { return all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(random)]; };
    std::uniform_real_distribution<float> coordinate(-5, 5), degrees(0, 360);
    for (int step = 0; step < 4000; ++step) {
        SCOPED_TRACE(step);
        Transform* t = pick();
        // The values 0 to 4 change something, and 5 and 6 fall to the default, so about two steps
        // in seven read. The transforms not picked stay stale across many changes.
        switch (std::uniform_int_distribution<int>(0, 6)(random)) {
            case 0: t->SetLocalPosition({coordinate(random), coordinate(random), coordinate(random)}); break;
            case 1: t->SetLocalEulerAngles({0, degrees(random), 0}); break;
            case 2: t->SetPosition({coordinate(random), 0, coordinate(random)}); break;
            case 3: {
                Transform* parent = pick();
                // A transform cannot hang under itself or one of its descendants, so such a pick
                // makes it a root instead.
                if (parent == t || parent->IsChildOf(*t)) parent = nullptr;
                // Odd steps keep the world placement and even steps keep the local values.
                t->SetParent(parent, (step & 1) != 0);
                break;
            }
            case 4: t->gameObject().SetActive(!t->gameObject().activeSelf()); break;
            default: {
                const std::size_t i = static_cast<std::size_t>(std::find(all.begin(), all.end(), t) - all.begin());
                const Vector3 truth = TransformFromLocals(*t).MultiplyPoint({0, 0, 0});
                ExpectNear(t->position(), truth);
                const std::uint32_t version = t->worldPoseVersion();
                // A squared distance of 1e-6 is a move of 0.001, which leaves rounding out. The
                // test goes one way only: a turn may change the version without moving the
                // position.
                if ((truth - seenAt[i]).sqrMagnitude() > 1e-6f) {
                    EXPECT_NE(version, seenVersion[i]) << t->gameObject().name();
                }
                seenAt[i] = truth;
                seenVersion[i] = version;
                break;
            }
        }
        // One wrong pose tends to spoil the steps after it, so the run stops at the first failure.
        if (HasFailure()) return;
    }
}

// The first move in play that has children to mark (or a chain to bring up to date) must find the walks' lists
// already made; a moved transform whose children are all stale marks itself alone, so that first walk can come
// long after load.
TEST(TransformWorldPose, TheFirstWalksInPlayAllocateNothing) {
    Chain c;
    (void)c.leaf->position();
    // The read before this made the whole chain current, so the move has children to mark on the
    // way down and the read has a chain to refresh on the way up. Both walks fall inside the
    // count.
    EXPECT_EQ(testing_support::AllocationsDuring([&] {
                  c.top->SetPosition({3, 0, 0});
                  (void)c.leaf->position();
              }),
              0);
}

TEST(TransformWorldPose, AVeryDeepChainIsPlacedWithoutRecursion) {
    TestWorld w;
    const int depth = 20000;
    Transform* top = &w.Create("link")->transform();
    Transform* bottom = top;
    for (int i = 1; i < depth; ++i) {
        bottom = &w.Create("link", bottom)->transform();
        // Each link stands 1 above its parent and the first stays at the origin, so the last is at
        // 19,999, a whole number a float holds exactly.
        bottom->SetLocalPosition({0, 1, 0});
    }
    ExpectNear(bottom->position(), {0, static_cast<float>(depth - 1), 0});
    std::uint32_t version = bottom->worldPoseVersion();
    top->SetPosition({5, 0, 0});
    // The change at the top must show in the version 19,999 levels down, before the position is
    // read again.
    EXPECT_NE(bottom->worldPoseVersion(), version);
    ExpectNear(bottom->position(), {5, static_cast<float>(depth - 1), 0});
}

}  // namespace
