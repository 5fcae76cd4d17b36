// When OnStart runs: at the start of the first frame a component is active and enabled, in creation order, once;
// one made startable by an earlier OnStart of the same frame starts in that frame if it comes later in creation
// order and in the next frame otherwise; one created during a frame starts in the next frame.
#include <gtest/gtest.h>

#include <functional>

#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

std::vector<std::string>* s_starts = nullptr;

// Notes "frame:label" when it starts, then runs `then` (set by the case).
class StartNote : public Component {
public:
    std::string label;
    std::function<void()> then;
    void OnStart() override {
        if (s_starts) s_starts->push_back(std::to_string(Time::frameCount()) + ":" + label);
        if (then) then();
    }
};
BW_COMPONENT(StartNote, "StartNoteTest") {}

struct StartObjects {
    TestWorld& w;
    StartNote* a;  // created first
    StartNote* b;
    StartNote* c;  // created last
};

struct StartCase {
    const char* name;
    std::function<void(StartObjects&)> before;  // before the first frame
    std::function<void(StartObjects&, int frame)> afterFrame;  // after each of the frames stepped
    std::vector<std::string> starts;
};

TEST(StartTiming, OnStartRunsOnceInCreationOrderInTheFrameItIsDue) {
    const std::vector<StartCase> cases = {
        {"all active: creation order in the first frame", nullptr, nullptr, {"1:a", "1:b", "1:c"}},
        {"enabled by an earlier component's OnStart: the same frame",
         [](StartObjects& o) {
             o.c->SetEnabled(false);
             o.a->then = [&o] { o.c->SetEnabled(true); };
         },
         nullptr, {"1:a", "1:b", "1:c"}},
        {"enabled by a later component's OnStart: the next frame",
         [](StartObjects& o) {
             o.a->SetEnabled(false);
             o.c->then = [&o] { o.a->SetEnabled(true); };
         },
         nullptr, {"1:b", "1:c", "2:a"}},
        {"its object activated by an earlier OnStart: the same frame",
         [](StartObjects& o) {
             o.b->gameObject().SetActive(false);
             o.a->then = [&o] { o.b->gameObject().SetActive(true); };
         },
         nullptr, {"1:a", "1:b", "1:c"}},
        {"added by an OnStart: the next frame",
         [](StartObjects& o) {
             o.a->then = [&o] { o.c->gameObject().AddComponent<StartNote>()->label = "added"; };
         },
         nullptr, {"1:a", "1:b", "1:c", "2:added"}},
        {"inactive for frames, then activated: the frame after, once",
         [](StartObjects& o) { o.b->gameObject().SetActive(false); },
         [](StartObjects& o, int frame) {
             if (frame == 3) o.b->gameObject().SetActive(true);
             if (frame == 5) {
                 o.b->gameObject().SetActive(false);
                 o.b->gameObject().SetActive(true);
             }
         },
         {"1:a", "1:c", "4:b"}},
        {"disabled and enabled again before the frame: started once",
         [](StartObjects& o) {
             o.b->SetEnabled(false);
             o.b->SetEnabled(true);
         },
         nullptr, {"1:a", "1:b", "1:c"}},
        {"its object under an inactive parent activated by a later OnStart: the next frame",
         [](StartObjects& o) {
             o.a->transform().SetParent(&o.b->transform(), false);
             o.b->gameObject().SetActive(false);
             o.c->then = [&o] { o.b->gameObject().SetActive(true); };
         },
         nullptr, {"1:c", "2:a", "2:b"}},
        {"destroyed by an earlier OnStart: never",
         [](StartObjects& o) { o.a->then = [&o] { o.w->DestroyImmediate(o.b); }; }, nullptr, {"1:a", "1:c"}},
        {"disabled for good: never", [](StartObjects& o) { o.c->SetEnabled(false); }, nullptr, {"1:a", "1:b"}},
    };
    for (const StartCase& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<std::string> starts;
        s_starts = &starts;
        {
            TestWorld w;
            StartObjects o{w, nullptr, nullptr, nullptr};
            StartNote** slot[] = {&o.a, &o.b, &o.c};
            const char* labels[] = {"a", "b", "c"};
            for (int i = 0; i < 3; ++i) {
                *slot[i] = w.Create(labels[i])->AddComponent<StartNote>();
                (*slot[i])->label = labels[i];
            }
            if (k.before) k.before(o);
            for (int frame = 1; frame <= 6; ++frame) {
                w.Step();
                if (k.afterFrame) k.afterFrame(o, frame);
            }
        }
        s_starts = nullptr;
        EXPECT_EQ(starts, k.starts);
    }
}

// A pooled copy is switched on and off many times before its first frame (taken and given back within one
// frame): it is listed for its start once, so the switching allocates nothing, and it starts once, in order.
TEST(StartTiming, ACopySwitchedManyTimesBeforeItsFirstFrameIsListedOnce) {
    std::vector<std::string> starts;
    s_starts = &starts;
    {
        TestWorld w;
        StartNote* a = w.Create("a")->AddComponent<StartNote>();
        a->label = "a";
        StartNote* b = w.Create("b")->AddComponent<StartNote>();
        b->label = "b";
        b->gameObject().SetActive(false);
        b->gameObject().SetActive(true);
        const long long allocations = testing_support::AllocationsDuring([&] {
            for (int i = 0; i < 2000; ++i) {
                b->gameObject().SetActive(false);
                b->gameObject().SetActive(true);
            }
        });
        EXPECT_EQ(allocations, 0);
        w.Step(2);
    }
    s_starts = nullptr;
    EXPECT_EQ(starts, (std::vector<std::string>{"1:a", "1:b"}));
}

}  // namespace
