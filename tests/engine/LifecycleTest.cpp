// Lifecycle order within a frame and across a scene load, destruction timing, handles, routines, delayed calls.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <set>
#include <utility>

#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

using namespace engine;
using testing_support::EventRecorder;
using testing_support::TestWorld;

namespace {

// Each test builds a world, steps it a frame at a time and compares the hooks its components
// received with an expected list. Probes write their events through this pointer, which the
// fixture aims at its own recorder for the length of one test; while it is null, events are
// dropped. Scene changes, handles, routines, delayed calls and error logging are checked the same
// way, mostly from event counts, counters on the components and the state of handles. Several
// tests reuse one world for a row of cases, so the cases depend on their order.
EventRecorder* s_recorder = nullptr;

// Records every hook it receives as "<label>.<Hook>".
class Probe : public Component {
public:
    std::string label = "probe";
    int routineSteps = 0;
    Ref<Probe> other;

    void OnCreate() override { Note("OnCreate"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnStart() override { Note("OnStart"); }
    void OnFixedUpdate() override { Note("OnFixedUpdate"); }
    void OnUpdate() override { Note("OnUpdate"); }
    void OnLateUpdate() override { Note("OnLateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }

    // Starting the routine runs it to its first wait, so routineSteps is 1 before the next frame
    // and grows by one per frame after that: five steps give 6.
    Routine CountFrames() {
        for (;;) {
            ++routineSteps;
            co_await NextFrame();
        }
    }
    Routine WaitSeconds(double s) {
        co_await Seconds(s);
        Note("Waited");
    }
    Routine AtEndOfFrame() {
        co_await EndOfFrame();
        Note("EndOfFrame");
    }

private:
    // The label is read when the hook runs. A probe labelled after AddComponent has therefore
    // already recorded its creation hooks under the default "probe".
    void Note(const char* hook) {
        if (s_recorder) s_recorder->Record(label + "." + hook);
    }
};

// These names are what the tests use from outside: scene text sets "label" and "other", and
// CallLater finds "Ping" by its registered name.
BW_COMPONENT(Probe, "Probe") {
    t.Setting("label", &Probe::label);
    t.Setting("other", &Probe::other);
    t.Method("Ping", &Probe::Ping);
}

// Stops routines of others, and its own, from inside a routine.
class Stopper : public Component {
public:
    Ref<Probe> victim;
    int steps = 0;
    // Starting it only reaches the first wait. The first resume counts 1 and stops the victim, the
    // second counts 2 and stops this routine while it is running; the last increment would need a
    // third resume.
    Routine StopOthersThenSelf() {
        co_await NextFrame();
        ++steps;
        if (Probe* v = victim.get()) v->StopAllRoutines();
        co_await NextFrame();
        ++steps;
        StopAllRoutines();
        co_await NextFrame();
        ++steps;  // never reached
    }
};

// Destroys a sibling component from its own OnDisable.
class SiblingKiller : public Component {
public:
    void OnDisable() override {
        // The lookup gives null once the probe is gone, which is what a second killer on the same
        // object meets.
        if (auto* p = GetComponent<Probe>()) World::Current().DestroyImmediate(p);
    }
};

// From its OnDestroy, destroys one object at once and asks for another to go at the end of the frame.
class TreeKiller : public Component {
public:
    Ref<GameObject> now, later;
    void OnDestroy() override {
        // This destruction runs nested inside the one that called the hook, while the request
        // below is made when the end-of-frame destructions are already under way.
        World::Current().DestroyImmediate(now.get());
        World::Current().Destroy(later.get());
    }
};

class Thrower : public Component {
public:
    void OnUpdate() override { throw EngineError("boom"); }
};
BW_COMPONENT(Thrower, "Thrower") {}

class LifecycleTest : public ::testing::Test {
protected:
    // The recorder belongs to the fixture, so each test starts with no events. The world is a
    // local of the test body and is gone before TearDown clears the pointer, so hooks run by its
    // destruction still find a live recorder.
    void SetUp() override { s_recorder = &rec; }
    void TearDown() override { s_recorder = nullptr; }
    EventRecorder rec;
};

TEST_F(LifecycleTest, FirstFrameRunsHooksInDocumentedOrder) {
    TestWorld w(0.02f);
    auto* p = w.Create("a")->AddComponent<Probe>();
    // AddComponent has already run OnCreate and OnEnable, hence the "probe." prefix in the first
    // list and "a." in the second. OnStart waits for the first frame.
    p->label = "a";
    EXPECT_EQ(rec.events(), (std::vector<std::string>{"probe.OnCreate", "probe.OnEnable"}));
    rec.Clear();
    w.Step();
    EXPECT_EQ(rec.events(), (std::vector<std::string>{"a.OnStart", "a.OnFixedUpdate", "a.OnUpdate", "a.OnLateUpdate"}));
}

// Switching objects and components off and on, and destroying them while off, keeps every per-frame hook going
// to exactly the components that are on, in creation order.
TEST_F(LifecycleTest, UpdatesFollowSwitchingOffAndOnInCreationOrder) {
    TestWorld w;
    Probe* p[4];
    for (int i = 0; i < 4; ++i) {
        p[i] = w.Create(Str("o", i))->AddComponent<Probe>();
        p[i]->label = Str("p", i);
    }
    struct Step {
        const char* label;
        std::function<void()> change;
        std::vector<std::string> updates;
    };
    // The steps build on each other. In the third, p1 is still off from the second, so switching
    // p2 off leaves p0 and p3.
    const Step steps[] = {
        {"all on", [] {}, {"p0", "p1", "p2", "p3"}},
        {"an object off", [&] { p[1]->gameObject().SetActive(false); }, {"p0", "p2", "p3"}},
        {"a component off too", [&] { p[2]->SetEnabled(false); }, {"p0", "p3"}},
        {"both back on, in the other order",
         [&] {
             // The later object comes back first, so a list that simply appended whatever was
             // switched on would give p2 before p1.
             p[2]->SetEnabled(true);
             p[1]->gameObject().SetActive(true);
         },
         {"p0", "p1", "p2", "p3"}},
        {"one destroyed while off",
         [&] {
             p[0]->gameObject().SetActive(false);
             // p[0] dangles from here on; the steps after this one must not use it.
             w->DestroyImmediate(&p[0]->gameObject());
         },
         {"p1", "p2", "p3"}},
        {"off and on within the frame", [&] {
             p[3]->gameObject().SetActive(false);
             p[3]->gameObject().SetActive(true);
         }, {"p1", "p2", "p3"}},
    };
    for (const Step& step : steps) {
        step.change();
        rec.Clear();
        w.Step();
        std::vector<std::string> updates;
        // The leading dot keeps OnFixedUpdate and OnLateUpdate out. ".OnUpdate" has 9 characters,
        // so "p0.OnUpdate" is cut to "p0".
        for (const std::string& e : rec.events())
            if (e.ends_with(".OnUpdate")) updates.push_back(e.substr(0, e.size() - 9));
        EXPECT_EQ(updates, step.updates) << step.label;
    }
}

// Runs a change from its OnUpdate, in the middle of the frame's update walk.
class MidWalkSwitch : public Component {
public:
    std::function<void()> change;
    void OnUpdate() override {
        // The function is moved out before it is called, so a change runs in one update only and
        // the member is already empty while it runs.
        if (change) std::exchange(change, nullptr)();
    }
};

// What an update does to the objects around it reaches the rest of the same walk: one switched off further on
// is not updated, one switched on further on is, one behind the walk waits for the next frame.
TEST_F(LifecycleTest, SwitchingDuringTheUpdateWalkReachesTheRestOfIt) {
    TestWorld w;
    Probe* p[4];
    MidWalkSwitch* middle = nullptr;
    for (int i = 0; i < 4; ++i) {
        // The switch is created between p1 and p2. When its update runs, p0 and p1 are behind the
        // walk and p2 and p3 still ahead.
        if (i == 2) middle = w.Create("switch")->AddComponent<MidWalkSwitch>();
        p[i] = w.Create(Str("o", i))->AddComponent<Probe>();
        p[i]->label = Str("p", i);
    }
    struct Case {
        const char* label;
        std::function<void()> before;  // between frames
        std::function<void()> during;  // from the switch's update, between p1 and p2
        std::vector<std::string> updates;
    };
    // Both helpers return a function and change nothing themselves, so they can be called while
    // the table is built. Where a case needs two changes in a row, the extra pair of parentheses
    // runs each one.
    auto active = [&](int i, bool on) { return [&p, i, on] { p[i]->gameObject().SetActive(on); }; };
    auto enabled = [&](int i, bool on) { return [&p, i, on] { p[i]->SetEnabled(on); }; };
    // Each case starts from what the one before left. The first leaves p3 off, so the second can
    // switch it on ahead of the walk. In the fifth, p1 is off when the walk passes its place and
    // misses that frame; the sixth changes nothing and shows it updating again.
    const Case cases[] = {
        {"one further on switched off", [] {}, active(3, false), {"p0", "p1", "p2"}},
        {"and on again", [] {}, active(3, true), {"p0", "p1", "p2", "p3"}},
        {"one further on disabled and enabled", [] {}, [&] { enabled(2, false)(); enabled(2, true)(); },
         {"p0", "p1", "p2", "p3"}},
        {"one behind switched off and on", [] {}, [&] { active(0, false)(); active(0, true)(); },
         {"p0", "p1", "p2", "p3"}},
        {"one behind switched on", active(1, false), active(1, true), {"p0", "p2", "p3"}},
        {"which updates from the next frame", [] {}, [] {}, {"p0", "p1", "p2", "p3"}},
        {"one further on destroyed", [] {}, [&] { w->DestroyImmediate(&p[3]->gameObject()); }, {"p0", "p1", "p2"}},
    };
    for (const Case& c : cases) {
        // The change between frames comes before the recorder is cleared, so what it sets off is
        // not taken for part of the frame.
        c.before();
        middle->change = c.during;
        rec.Clear();
        w.Step();
        std::vector<std::string> updates;
        for (const std::string& e : rec.events())
            if (e.ends_with(".OnUpdate")) updates.push_back(e.substr(0, e.size() - 9));
        EXPECT_EQ(updates, c.updates) << c.label;
    }
}

// A hook switched off stays off through disabling, deactivation and a switch from inside the hook itself, and
// leaves the component's other hooks alone.
TEST_F(LifecycleTest, AHookSwitchedOffIsNotCalledUntilSwitchedOn) {
    // With this frame length each frame has one fixed step, so OnFixedUpdate appears once in every
    // expected list.
    TestWorld w(0.02f);
    Probe* p = w.Create("a")->AddComponent<Probe>();
    p->label = "a";
    // Created after the probe, so its update comes later in the walk. A hook switched from there
    // finds the probe's OnUpdate done and its OnLateUpdate still to come in the same frame.
    auto* middle = w.Create("switch")->AddComponent<MidWalkSwitch>();
    // Uses up the probe's OnStart, which would otherwise show in the first case.
    w.Step();
    struct Case {
        const char* label;
        std::function<void()> before;  // between frames
        std::function<void()> during;  // from an update after the probe's
        std::vector<std::string> hooks;
    };
    // The hook switches carry over from case to case: OnUpdate stays off through the first three,
    // and the late update switched off in the fourth is still off when the fifth begins.
    const Case cases[] = {
        {"update off", [&] { p->SetHookActive(k_HookUpdate, false); }, nullptr, {"OnFixedUpdate", "OnLateUpdate"}},
        {"through disabling and enabling", [&] {
             p->SetEnabled(false);
             p->SetEnabled(true);
         }, nullptr, {"OnEnable", "OnFixedUpdate", "OnLateUpdate"}},
        {"through deactivation", [&] {
             p->gameObject().SetActive(false);
             p->gameObject().SetActive(true);
         }, nullptr, {"OnEnable", "OnFixedUpdate", "OnLateUpdate"}},
        {"update on, late update off from the update walk", [&] { p->SetHookActive(k_HookUpdate, true); },
         [&] { p->SetHookActive(k_HookLateUpdate, false); }, {"OnFixedUpdate", "OnUpdate"}},
        {"switched on while the object is off", [&] {
             p->gameObject().SetActive(false);
             p->SetHookActive(k_HookLateUpdate, true);
             p->gameObject().SetActive(true);
         }, nullptr, {"OnEnable", "OnFixedUpdate", "OnUpdate", "OnLateUpdate"}},
    };
    for (const Case& c : cases) {
        // Cleared before the change, not after it, so that the OnEnable a change causes is part of
        // the expected list.
        rec.Clear();
        c.before();
        middle->change = c.during;
        w.Step();
        std::vector<std::string> hooks;
        // OnDisable is left out because the cases are about which hooks come back. Cutting two
        // characters turns "a.OnEnable" into "OnEnable".
        for (const std::string& e : rec.events())
            if (e != "a.OnDisable") hooks.push_back(e.substr(2));
        EXPECT_EQ(hooks, c.hooks) << c.label;
        EXPECT_EQ(p->IsHookActive(k_HookFixedUpdate), true) << c.label;
    }
}

TEST_F(LifecycleTest, SceneLoadCreatesEnablesInFileOrderAndDestroysOldScene) {
    TestWorld w;
    w.Load(R"({"objects":[{"id":"x","components":[{"type":"Probe","label":"x"}]},
                          {"id":"y","components":[{"type":"Probe","label":"y","other":"#x/Probe"}]}]})");
    // The creation hooks already carry the labels x and y, so settings from the scene text are in
    // place before OnCreate runs.
    EXPECT_EQ(rec.events(), (std::vector<std::string>{"x.OnCreate", "x.OnEnable", "y.OnCreate", "y.OnEnable"}));
    EXPECT_EQ(w.Find<Probe>("y")->other.get(), w.Find<Probe>("x"));
    w.Step();
    rec.Clear();
    w->LoadScene(testing_support::FixturePath("engine/one_probe.json"));
    EXPECT_TRUE(rec.events().empty());  // takes effect at the start of the next frame
    w.Step();
    // Guards the range below, which takes six events. The new scene's first frame adds more after
    // them, and these are not compared.
    ASSERT_GE(rec.events().size(), 6u);
    EXPECT_EQ(std::vector<std::string>(rec.events().begin(), rec.events().begin() + 6),
              (std::vector<std::string>{"x.OnDisable", "x.OnDestroy", "y.OnDisable", "y.OnDestroy", "z.OnCreate",
                                        "z.OnEnable"}));
    EXPECT_EQ(w->ActiveSceneName(), "one_probe");
}

TEST_F(LifecycleTest, DestroyIsDeferredToEndOfFrameAndImmediateIsNot) {
    TestWorld w;
    GameObject* a = w.Create("a");
    a->AddComponent<Probe>()->label = "a";
    Ref<GameObject> ra(a);
    w->Destroy(a);
    // The request alone leaves the handle valid; it turns false only when the object goes at the
    // end of the frame.
    EXPECT_TRUE(ra);
    w.Step();
    EXPECT_FALSE(ra);
    EXPECT_EQ(rec.Count("a.OnDestroy"), 1);
    EXPECT_EQ(rec.Count("a.OnUpdate"), 1);  // still ran in the frame it was destroyed

    GameObject* b = w.Create("b");
    Ref<GameObject> rb(b);
    w->DestroyImmediate(b);
    EXPECT_FALSE(rb);
    // Going through an empty handle throws instead of reaching into the freed object.
    EXPECT_THROW(rb->name(), MissingReferenceError);
}

TEST_F(LifecycleTest, HooksThatDestroyComponentsDuringObjectDestructionAreSafe) {
    TestWorld w;
    GameObject* go = w.Create("a");
    // One killer is added before the probe and one after it, so whichever way the object walks its
    // components, a killer can remove the probe before its own turn comes.
    go->AddComponent<SiblingKiller>();
    go->AddComponent<Probe>()->label = "a";
    go->AddComponent<SiblingKiller>();
    w.Step();
    w->DestroyImmediate(go);
    // The probe went with its object: disabled and destroyed once each.
    EXPECT_EQ(rec.Count("a.OnDisable"), 1);
    EXPECT_EQ(rec.Count("a.OnDestroy"), 1);
    // A further frame has to run with nothing left of the object or the probe removed in the
    // middle of its destruction.
    w.Step();
}

TEST_F(LifecycleTest, DestructionsStartedByDestroyHooksFinishEveryTree) {
    TestWorld w;
    // Each tree: a root probe and two child probes; the killer sits on the first tree's root, before its probe.
    auto tree = [&](const std::string& name) {
        GameObject* root = w.Create(name);
        for (const char* child : {"1", "2"})
            w.Create(name + child, &root->transform())->AddComponent<Probe>()->label = name + child;
        return root;
    };
    GameObject* first = tree("a");
    // Added before the root's own probe, so the nested destruction can start while that probe
    // still has hooks to receive.
    auto* killer = first->AddComponent<TreeKiller>();
    first->AddComponent<Probe>()->label = "a";
    GameObject* second = tree("b");
    GameObject* third = tree("c");
    killer->now = second;
    killer->later = third;
    w.Step();
    // Taken while all three trees are alive, because the raw pointers to the roots say nothing
    // once the objects are gone.
    Ref<GameObject> refs[] = {Ref<GameObject>(first), Ref<GameObject>(second), Ref<GameObject>(third)};
    w->Destroy(first);
    w.Step();  // the first tree goes at the end of this frame, the second with it, the third a frame later
    EXPECT_FALSE(refs[0]);
    EXPECT_FALSE(refs[1]);
    EXPECT_TRUE(refs[2]);
    // There is no "b" here: the second root has no probe of its own, only its children b1 and b2
    // do.
    for (const char* label : {"a", "a1", "a2", "b1", "b2"}) {
        EXPECT_EQ(rec.Count(std::string(label) + ".OnDisable"), 1) << label;
        EXPECT_EQ(rec.Count(std::string(label) + ".OnDestroy"), 1) << label;
    }
    EXPECT_EQ(rec.Count("c1.OnDestroy"), 0);
    w.Step();
    EXPECT_FALSE(refs[2]);
    EXPECT_EQ(rec.Count("c1.OnDestroy") + rec.Count("c2.OnDestroy"), 2);
}

// A world's first destroys, now or after a delay, of a tree with components: nothing allocates, in the frame that
// asks or in the frames that carry them out (the destroy lists and the walks' scratch have room from the start).
TEST_F(LifecycleTest, AWorldsFirstDestroysAllocateNothing) {
    // A Probe would build event strings and fill the recorder inside the counted part, and those
    // allocations would hide what the test measures.
    class Quiet : public Component {
    public:
        int updates = 0;
        void OnUpdate() override { ++updates; }
    };
    TestWorld w(0.02f);
    GameObject* trees[3];
    for (int t = 0; t < 3; ++t) {
        trees[t] = w.Create(Str("tree", t));
        trees[t]->AddComponent<Quiet>();
        for (int c = 0; c < 3; ++c) w.Create(Str("leaf", t, c), &trees[t]->transform())->AddComponent<Quiet>();
    }
    // First-frame work is done before counting starts. The object names and the handles are also
    // made outside the counted part.
    w.Step();
    Ref<GameObject> refs[] = {Ref<GameObject>(trees[0]), Ref<GameObject>(trees[1]), Ref<GameObject>(trees[2])};
    const long long made = testing_support::AllocationsDuring([&] {
        w->Destroy(trees[0]);
        // At 0.02 seconds a frame, the delay of 0.03 has not passed after one step (0.02) but has
        // after two (0.04). The third step leaves a frame to spare.
        w->Destroy(trees[1], 0.03f);
        w.Step();
        w.Step();
        w.Step();
        w->DestroyImmediate(trees[2]);
        w.Step();
    });
    EXPECT_EQ(made, 0);
    for (const Ref<GameObject>& r : refs) EXPECT_FALSE(r);
}

TEST_F(LifecycleTest, AWorldsFirstRoutinesInPlayAllocateNothing) {
    class Routines : public Component {
    public:
        int done = 0;
        Routine Short() {
            co_await NextFrame();
            ++done;
        }
        Routine Long() {
            std::array<int, 120> kept{};  // held across the wait: a frame of some 500 bytes
            kept[7] = 2;
            co_await Seconds(0.05f);
            // Reading the element back after the wait shows that the array was kept in the
            // routine's frame.
            done += kept[7];
        }
    };
    TestWorld w(0.02f);
    auto* r = w.Create("routines")->AddComponent<Routines>();
    w.Step();
    const long long made = testing_support::AllocationsDuring([&] {
        for (int i = 0; i < 3; ++i) {
            r->StartRoutine(r->Short());
            r->StartRoutine(r->Long());
        }
        // Five steps make 0.1 seconds, enough for the wait of 0.05, which ends in the third frame.
        w.Step(5);
    });
    EXPECT_EQ(made, 0);
    // Three short routines add 1 each and three long ones add 2 each: 3 + 6 = 9.
    EXPECT_EQ(r->done, 9);
    EXPECT_EQ(w->RunningRoutineCount(), 0u);
}

TEST_F(LifecycleTest, HandleOfReusedSlotStaysAbsent) {
    TestWorld w;
    GameObject* a = w.Create("a");
    Ref<GameObject> old(a);
    w->DestroyImmediate(a);
    GameObject* b = w.Create("b");  // may reuse the slot
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<GameObject>(b));
    // If b took over the slot, a handle that knew only the slot would now lead to b. The old one
    // must tell the two occupants apart.
    EXPECT_NE(old.get(), b);
}

TEST_F(LifecycleTest, DeactivationDisablesAndStopsRoutines) {
    TestWorld w;
    GameObject* parent = w.Create("parent");
    GameObject* child = w.Create("child", &parent->transform());
    auto* p = child->AddComponent<Probe>();
    // The routine runs on the child, while the switching below is done on the parent, so the test
    // also covers deactivation reaching down the hierarchy.
    p->StartRoutine(p->CountFrames());
    w.Step(3);
    int steps = p->routineSteps;
    rec.Clear();
    parent->SetActive(false);
    EXPECT_EQ(rec.events(), std::vector<std::string>{"probe.OnDisable"});
    w.Step(3);
    // The count stands still while the object is off: the routine is not resumed in the frames
    // that pass.
    EXPECT_EQ(p->routineSteps, steps);
    EXPECT_EQ(rec.Count("probe.OnUpdate"), 0);
    parent->SetActive(true);
    // The OnEnable from creation was cleared above, so this one comes from the reactivation.
    EXPECT_EQ(rec.Count("probe.OnEnable"), 1);
}

TEST_F(LifecycleTest, RoutinesFollowScaledTime) {
    TestWorld w(0.1f);
    auto* p = w.Create()->AddComponent<Probe>();
    p->StartRoutine(p->WaitSeconds(0.5));
    w->time().timeScale = 0.0f;
    // Twenty frames would be 2 seconds at normal speed, four times the wait, but at scale 0 no
    // scaled time passes.
    w.Step(20);
    EXPECT_EQ(rec.Count("probe.Waited"), 0);
    w->time().timeScale = 1.0f;
    // Four steps bring the scaled time to 0.4 and two more to 0.6. Looking on either side of 0.5
    // keeps the result from hanging on how the sum of the steps rounds.
    w.Step(4);
    EXPECT_EQ(rec.Count("probe.Waited"), 0);
    w.Step(2);
    EXPECT_EQ(rec.Count("probe.Waited"), 1);
}

TEST_F(LifecycleTest, RoutinesStoppedFromInsideARoutineStopSafely) {
    TestWorld w;
    std::vector<Probe*> probes;
    for (int i = 0; i < 3; ++i) {
        auto* p = w.Create()->AddComponent<Probe>();
        p->StartRoutine(p->CountFrames());
        probes.push_back(p);
    }
    auto* stopper = w.Create()->AddComponent<Stopper>();
    stopper->victim = probes[0];
    stopper->StartRoutine(stopper->StopOthersThenSelf());
    auto* late = w.Create()->AddComponent<Probe>();  // started after the stopper: later in the pass
    late->StartRoutine(late->CountFrames());
    w.Step(5);
    EXPECT_EQ(stopper->steps, 2);
    EXPECT_EQ(probes[0]->routineSteps, 2);  // resumed once in frame 1 before the stopper ran, then stopped
    // One count at the start and one in each of five frames. The late probe has the same 6, so
    // stopping a routine in the middle of a pass does not make the pass skip those after it.
    EXPECT_EQ(probes[1]->routineSteps, 6);
    EXPECT_EQ(late->routineSteps, 6);
    // Left running are probes 1 and 2 and the late one; the victim's routine and the stopper's own
    // are gone.
    EXPECT_EQ(w->RunningRoutineCount(), 3u);
}

TEST_F(LifecycleTest, EndOfFrameRoutineRunsAfterLateUpdate) {
    TestWorld w;
    auto* p = w.Create()->AddComponent<Probe>();
    // Gets OnStart out of the way, so the list below holds one ordinary frame.
    w.Step();
    rec.Clear();
    p->StartRoutine(p->AtEndOfFrame());
    w.Step();
    EXPECT_EQ(rec.events(), (std::vector<std::string>{"probe.OnFixedUpdate", "probe.OnUpdate", "probe.OnLateUpdate",
                                                      "probe.EndOfFrame"}));
}

TEST_F(LifecycleTest, EndedAndStoppedRoutinesLeaveTheirFramesToTheNextRoutines) {
    TestWorld w;
    auto* p = w.Create()->AddComponent<Probe>();
    // This first round fills the store of frames: one routine ends by itself, the other is stopped
    // while waiting. Both must give their frames back for the rounds below to reuse.
    p->StartRoutine(p->AtEndOfFrame());
    p->StartRoutine(p->CountFrames());
    w.Step();
    p->StopAllRoutines();  // the counting routine was waiting: stopped, not ended
    // The counts belong to the thread and not to this world, so only the difference between the
    // two readings is compared.
    const RoutineFrames::Counts before = RoutineFrames::ThisThread();
    for (int i = 0; i < 3; ++i) {
        p->StartRoutine(p->AtEndOfFrame());
        p->StartRoutine(p->CountFrames());
        w.Step();
        p->StopAllRoutines();
    }
    const RoutineFrames::Counts after = RoutineFrames::ThisThread();
    EXPECT_EQ(after.fromHeap, before.fromHeap);
    // Three rounds of two routines take six frames, none of them from the heap.
    EXPECT_EQ(after.reused, before.reused + 6);
    EXPECT_EQ(rec.Count("probe.EndOfFrame"), 4);  // the recycled frames still run their routines
    // Each counting routine counts once when started and once in its single frame. With the first
    // round that makes four times 2.
    EXPECT_EQ(p->routineSteps, 8);
    EXPECT_EQ(w->RunningRoutineCount(), 0u);
}

TEST_F(LifecycleTest, DelayedCallByNameHonoursTimeScaleAndCancel) {
    TestWorld w(0.1f);
    auto* p = w.Create()->AddComponent<Probe>();
    p->CallLater("Ping", 0.3f);
    // Two steps make 0.2 seconds, short of the 0.3 asked for, so the call is still pending. The
    // next two pass it at 0.4.
    w.Step(2);
    EXPECT_EQ(rec.Count("probe.Ping"), 0);
    EXPECT_TRUE(p->IsCallLaterPending("Ping"));
    w.Step(2);
    EXPECT_EQ(rec.Count("probe.Ping"), 1);
    p->CallLater("Ping", 0.1f);
    p->CancelCallLater("Ping");
    // Half a second goes by, well past the cancelled call's 0.1, and the count stays at 1.
    w.Step(5);
    EXPECT_EQ(rec.Count("probe.Ping"), 1);
    // An unknown name is refused when the call is asked for, not when it would come due.
    EXPECT_THROW(p->CallLater("NoSuchMethod", 1.0f), EngineError);
}

TEST_F(LifecycleTest, ExceptionInHookIsLoggedAndFrameGoesOn) {
    TestWorld w;
    // Created before the good object, so its exception comes earlier in the same update walk and
    // would cost the good one its update if it got out.
    w.Create("bad")->AddComponent<Thrower>();
    w.Create("good")->AddComponent<Probe>()->label = "good";
    LogCapture log;
    // Keeps the expected error out of the test output; the capture still receives it. Printing is
    // switched back on before the checks.
    Log::SetPrinting(false);
    w.Step();
    Log::SetPrinting(true);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Thrower.OnUpdate on 'bad': boom"));
    EXPECT_EQ(rec.Count("good.OnUpdate"), 1);
}

// A system that throws from the steps the test names (a set that is empty outside this test).
std::set<std::string> s_failingSteps;
class FailingSystem : public WorldSystem {
public:
    explicit FailingSystem(World&) {}
    void BeforeFrame() override { Fail("before"); }
    void FixedStep(float) override { Fail("fixed"); }
    void AfterUpdate(float) override { Fail("after"); }
    void EndFrame() override { Fail("end"); }
    void SceneLoaded(Scene&) override { Fail("loaded"); }

private:
    // The step's name becomes part of the message, so the log shows which override threw: "before"
    // gives "before failed".
    static void Fail(const std::string& step) {
        if (s_failingSteps.count(step)) throw std::runtime_error(step + " failed");
    }
};
// Registration is enough for a world to have this system; no test adds it. The worlds of other
// tests may have it too, so it must do nothing while the set is empty.
BW_WORLD_SYSTEM(FailingSystem, 5);

TEST_F(LifecycleTest, ExceptionInEverySystemStepIsLoggedNamingTheSystemAndStepAndTheFrameGoesOn) {
    TestWorld w(0.02f);
    w.Create("good")->AddComponent<Probe>()->label = "good";
    LogCapture log;
    Log::SetPrinting(false);
    // Set after the world and its object exist, so only the frame and the scene load below can
    // fail.
    s_failingSteps = {"before", "fixed", "after", "end", "loaded"};
    w.Step();
    // Loading from text calls SceneLoaded before it returns, unlike LoadScene with a path, which
    // waits for the next frame. That is why the set can be cleared on the next line.
    w->LoadSceneFromText("Next", R"({"objects":[]})");
    // The set outlives the test, and names left in it would make the system throw in later worlds.
    s_failingSteps.clear();
    Log::SetPrinting(true);
    for (const char* step : {"FailingSystem.BeforeFrame: before failed", "FailingSystem.FixedStep: fixed failed",
                             "FailingSystem.AfterUpdate: after failed", "FailingSystem.EndFrame: end failed",
                             "FailingSystem.SceneLoaded: loaded failed"})
        EXPECT_TRUE(log.Contains(LogLevel::Error, step)) << step;
    EXPECT_EQ(rec.Count("good.OnUpdate"), 1) << "the frame went on";
    // One error for each of the five steps. This needs the frame to hold exactly one fixed step,
    // which the frame length of 0.02 gives; a second would make it six.
    EXPECT_EQ(w->UncaughtErrorCount(), 5u);
}

TEST_F(LifecycleTest, CloneRemapsInternalReferences) {
    TestWorld w;
    GameObject* root = w.Create("root");
    GameObject* child = w.Create("child", &root->transform());
    auto* outside = w.Create("outside")->AddComponent<Probe>();
    auto* rp = root->AddComponent<Probe>();
    auto* cp = child->AddComponent<Probe>();
    rp->other = cp;       // inside the copied hierarchy
    cp->other = outside;  // outside it
    rp->label = "copied";
    GameObject* copy = w->Instantiate(*root);
    auto* copyRoot = copy->GetComponent<Probe>();
    // Reached through the copied root's transform, so this is the copy's own child and not the
    // original one.
    auto* copyChild = copy->transform().GetChild(0).gameObject().GetComponent<Probe>();
    EXPECT_EQ(copyRoot->label, "copied");
    // The reference inside the hierarchy now leads to the copied child, while the one leading out,
    // checked next, still points to the same outside probe.
    EXPECT_EQ(copyRoot->other.get(), copyChild);
    EXPECT_EQ(copyChild->other.get(), outside);
}

}  // namespace
