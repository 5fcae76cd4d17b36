/*
 * Runs a world frame by frame. Step takes posted tasks and scene loads, starts new components,
 * then runs fixed steps, updates, delayed calls, routines, late updates, end-of-frame routines and
 * queued destructions. Components come in through Register, wait as start candidates, and are put
 * in the per-hook lists that Step walks once they are both enabled and started. Hooks may create
 * or destroy objects at nearly any point, so walks hold handles and look each one up at its turn,
 * and removals leave null slots that Compact closes late in the frame. Scenes are built while not
 * live, then swapped in whole.
 */
#include "platform/engine/World.h"

#include <algorithm>
#include <cassert>
#include <set>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/services/GameContent.h"

namespace engine {
namespace {

// Worlds nest: a constructor remembers the world that was current and the destructor puts it back,
// so nested worlds have to be destroyed in the reverse order of their creation.
World* s_current = nullptr;

struct SystemEntry {
    std::type_index type;
    const char* name;
    int order;
    std::function<std::unique_ptr<WorldSystem>(World&)> make;
};

// A function-local static is made on first use, so systems may be registered from static
// initialisers in any source file, whatever order those run in.
std::vector<SystemEntry>& SystemEntries() {
    static std::vector<SystemEntry> entries;
    return entries;
}

}  // namespace

// The result is always true, which lets a call serve as the initialiser of a static variable.
// Registration must come before a world is constructed, because the constructor makes its systems
// and slots from the entries present then.
bool RegisterWorldSystem(std::type_index type, const char* name, int order,
                         std::function<std::unique_ptr<WorldSystem>(World&)> make) {
    SystemEntries().push_back({type, name, order, std::move(make)});
    return true;
}

// A slot is the place in registration order, not in run order. SIZE_MAX means the type was never
// registered, so check for it before using the result as an index.
std::size_t WorldSystemSlot(std::type_index type) {
    const auto& entries = SystemEntries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].type == type) return i;
    return SIZE_MAX;
}

// State of one coroutine between waits. The entry owns the coroutine frame; entries are recycled
// through m_spareRoutines after the frame is destroyed.
struct World::RoutineEntry {
    std::uint64_t id = 0;
    Routine::Handle handle;
    Ref<Component> owner;
    // The owner's address, used only for comparison and never followed, so it still matches where
    // the Ref can no longer be resolved.
    const Component* ownerKey = nullptr;
    WaitKind wait = WaitKind::None;
    // Measured on the unscaled clock for RealSeconds and on the scaled clock for every other wait.
    double due = 0;
    // Frame in which the routine last suspended; an ordinary pass resumes it only in a later
    // frame.
    std::uint64_t suspendFrame = 0;
    std::function<bool()> predicate;
    // True while the coroutine body is on the call stack. Its frame must not be destroyed then, so
    // PurgeFinishedRoutines leaves such an entry in place even when it is finished.
    bool running = false;
    bool finished = false;
};

struct World::DelayedCall {
    Ref<Component> owner;
    const Component* ownerKey = nullptr;
    std::string method;
    double due = 0;
    float interval = -1;  // < 0: once
    bool cancelled = false;
    // The type that declares the method. Its fromObject turns the owner into the pointer that the
    // bound call expects.
    const TypeInfo* declaring = nullptr;
    std::function<void(void*)> call;  // bound once, so a due call allocates nothing
};

World::World(WorldOptions options) : m_options(std::move(options)) {
    if (m_options.dataFolder.empty()) m_options.dataFolder = GameContent::Folder();
    m_time.fixedDeltaTime = m_options.fixedDeltaTime;
    m_random.seed(m_options.seed);
    m_previousCurrent = s_current;
    // Set before the scenes, asset store and systems are made, so code run by their constructors
    // already finds this world through Current().
    s_current = this;
    m_active = std::make_unique<Scene>("Untitled");
    m_active->m_live = true;
    m_persistent = std::make_unique<Scene>("Persistent");
    m_persistent->m_live = true;
    m_assets = std::make_unique<AssetStore>(*this);
    // Lists a frame fills and empties again: room from the start, so a scene's first destroys and routine ends
    // allocate nothing in play.
    for (auto* list : {&m_pendingDestroy, &m_destroySpare}) list->reserve(64);
    m_treeScratch.reserve(256);
    m_hierarchyScratch.reserve(256);
    m_walk.reserve(1024);  // the handle stack of the walks over objects and components
    m_spareRoutines.reserve(64);
    // Routines started in play (a result panel's delay, a camera shake) take kept entries and frames.
    m_routines.reserve(64);
    for (int i = 0; i < 16; ++i) m_spareRoutines.push_back(std::make_unique<RoutineEntry>());
    RoutineFrames::Keep(4, 1024);
    Transform::MakeWalkScratch();
    const auto& entries = SystemEntries();
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts slot numbers instead of entries, because a slot must keep meaning the registration
    // place. Orders 10, 0, 10 give the sequence 1, 0, 2: the stable sort keeps equal orders in the
    // order they were registered.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return entries[a].order < entries[b].order; });
    m_systemsBySlot.assign(entries.size(), nullptr);
    for (std::size_t slot : order) {
        const SystemEntry& e = entries[slot];
        std::string n = e.name;
        // The hook names are joined once here, so Step can hand them to Guard every frame without
        // building strings.
        m_systems.push_back({e.make(*this), n + ".BeforeFrame", n + ".FixedStep", n + ".AfterUpdate", n + ".EndFrame",
                             n + ".SceneLoaded"});
        // Filled in as each system is made, so a system's constructor can find those earlier in
        // the run order, while later ones are still null.
        m_systemsBySlot[slot] = m_systems.back().system.get();
    }
    Log::SetFrameStamp(0, 0);
}

World::~World() {
    // Hooks run during the teardown below and may ask for the current world, which has to be this
    // one even if another was current.
    s_current = this;
    m_tasks->Close();
    // Scene objects, then persistent ones, each told of their end.
    for (Scene* scene : {m_active.get(), m_persistent.get()}) DestroyAll(*scene);
    // Destroying the scene objects stops their routines; whatever entries remain still own a
    // coroutine frame, which clearing the list alone would not destroy.
    for (auto& r : m_routines)
        if (r->handle) r->handle.destroy();
    m_routines.clear();
    m_active.reset();
    m_persistent.reset();
    // Last in frame order goes first; a system being destroyed is no longer found by System<T>.
    while (!m_systems.empty()) {
        std::replace(m_systemsBySlot.begin(), m_systemsBySlot.end(), m_systems.back().system.get(),
                     static_cast<WorldSystem*>(nullptr));
        m_systems.pop_back();
    }
    m_assets.reset();
    s_current = m_previousCurrent;
    // Log lines written from here on carry the time and frame of the outer world again.
    if (s_current) Log::SetFrameStamp(s_current->m_time.unscaledTime, s_current->m_time.frameCount);
    else Log::SetFrameStamp(0, 0);
}

World& World::Current() {
    if (!s_current) throw EngineError("no world is running");
    return *s_current;
}

World* World::CurrentOrNull() { return s_current; }

// Rethrows the stored exception to get at its message. The hook may have destroyed its own
// component, so the type and object names come from a fresh lookup of the handle; the component
// pointer is only tested for null.
void World::ReportGuarded(Component* component, ObjectHandle alive, const char* hook, std::exception_ptr error) {
    ++m_uncaughtErrors;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (auto* c = alive ? static_cast<Component*>(ObjectTable::Get(alive)) : nullptr)
            Log::Error(Str("Exception in ", c->TypeName(), ".", hook, " on '", c->gameObject().name(), "': ", e.what()));
        else if (component)
            Log::Error(Str("Exception in ", hook, " of a component destroyed by it: ", e.what()));
        else
            Log::Error(Str("Exception in ", hook, ": ", e.what()));
    } catch (...) {
        Log::Error(Str("Unknown exception in ", hook));
    }
}

// ---- the frame ----

// What keeps a component in the hook lists: what isActiveAndEnabled() asks, and started.
bool World::Ticks(const Component& c) {
    return c.m_started && c.m_enabled && !c.m_destroying && c.m_gameObject->activeInHierarchy();
}

void World::Step(float dt) {
    World* previous = s_current;
    s_current = this;
    TimeState& t = m_time;
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.unscaledTime += dt;
    // The cap applies before the scale. With dt 0.5, a maximum of 0.1 and a time scale of 2,
    // scaled time moves on by 0.2 while unscaled time takes the whole 0.5.
    float scaled = std::min(dt, t.maximumDeltaTime) * t.timeScale;
    t.deltaTime = scaled;
    t.time += scaled;
    Log::SetFrameStamp(t.unscaledTime, t.frameCount);

    for (SystemRun& s : m_systems) {
        WorldSystem* sys = s.system.get();
        Guard(nullptr, s.beforeFrame.c_str(), [sys] { sys->BeforeFrame(); });
    }

    // 0. tasks posted from any thread
    m_tasks->Drain([this](const MainThreadQueue::Task& task) { Guard(nullptr, "main-thread task", task); });

    // 1. scene loads
    if (m_asyncLoad) AdvanceAsyncLoad();
    if (m_pendingLoad) {
        std::string name = *m_pendingLoad;
        // Cleared before the load, so a scene that fails is not tried again every frame, and a
        // LoadScene called by a hook of the new scene is kept for the next frame.
        m_pendingLoad.reset();
        try {
            // Staging finishes before the swap begins, so a LoadError from finding or reading the
            // file leaves the running scene as it was.
            SwapInScene(StageScene(name));
        } catch (const LoadError& e) {
            Log::Error(Str("Failed to load scene '", name, "': ", e.what()));
        }
    }

    // 2. starts
    RunStarts();

    // 3. fixed steps
    t.fixedAccumulator += scaled;
    // Runs as many whole steps as have built up and keeps the rest. With a step of 0.02, a frame
    // of 0.05 runs two steps and carries 0.01 over. The small tolerance keeps rounding from
    // putting a due step off to the next frame.
    while (t.fixedAccumulator >= t.fixedDeltaTime - 1e-9) {
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.inFixedStep = true;
        // Code in a fixed step reads the step length as deltaTime; the frame's own value is put
        // back after each step, before the updates need it.
        t.deltaTime = t.fixedDeltaTime;
        m_hookLists[0].Walk(m_index.NextSerial(), [this](Component& c) {
            assert(Ticks(c));
            Guard(&c, "OnFixedUpdate", [&c] { c.OnFixedUpdate(); });
        });
        for (SystemRun& s : m_systems) {
            WorldSystem* sys = s.system.get();
            Guard(nullptr, s.fixedStep.c_str(), [sys, &t] { sys->FixedStep(t.fixedDeltaTime); });
        }
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = false;
        t.deltaTime = scaled;
    }

    // 4. updates
    {
        m_hookLists[1].Walk(m_index.NextSerial(), [this](Component& c) {
            assert(Ticks(c));
            Guard(&c, "OnUpdate", [&c] { c.OnUpdate(); });
        });
        for (SystemRun& s : m_systems) {
            WorldSystem* sys = s.system.get();
            Guard(nullptr, s.afterUpdate.c_str(), [sys, scaled] { sys->AfterUpdate(scaled); });
        }
    }

    // 5. delayed calls, then routines
    RunDelayedCalls();
    RunRoutines(false);

    // 6. late updates
    {
        m_hookLists[2].Walk(m_index.NextSerial(), [this](Component& c) {
            assert(Ticks(c));
            Guard(&c, "OnLateUpdate", [&c] { c.OnLateUpdate(); });
        });
    }

    // 7. end of frame
    RunRoutines(true);

    // 8. destructions
    FlushDestroyed();
    // Done after the frame's walks and destructions because it renumbers m_updateIndex, which
    // RunStarts needs to stay put during its pass.
    Compact();
    for (SystemRun& s : m_systems) {
        WorldSystem* sys = s.system.get();
        Guard(nullptr, s.endFrame.c_str(), [sys] { sys->EndFrame(); });
    }
    // Gives the place back to the world that was stepping or current outside. If there was none,
    // this world stays current.
    s_current = previous ? previous : this;
}

void World::MayStart(Component& c) {
    // Once among the candidates, a component stays there until step 2 looks at it: a pooled copy taken and
    // given back many times before its first frame is listed once.
    if (c.m_started || c.m_startQueued) return;
    c.m_startQueued = true;
    m_startCandidates.push_back(static_cast<const Object&>(c).handle());
}

// Sorts the candidates into this pass or the next. With liveBefore 10 and visitedUpTo 4, place 12
// waits because it was created during the pass, place 3 waits because the pass has gone by it, and
// place 7 joins the heap.
void World::TakeStartCandidates(std::size_t liveBefore, std::optional<std::size_t> visitedUpTo) {
    for (ObjectHandle h : m_startCandidates) {
        auto* c = static_cast<Component*>(ObjectTable::Get(h));
        if (!c) continue;
        if (c->m_started || !c->m_registered) {
            // Leaves the candidates, so the flag is cleared to let a later MayStart list it again.
            // Those moved to m_startLater keep the flag, which stops them from being listed twice.
            c->m_startQueued = false;
            continue;
        }
        // Created during this pass, or its place already passed: the next frame's pass starts it.
        if (c->m_updateIndex >= liveBefore || (visitedUpTo && c->m_updateIndex <= *visitedUpTo)) {
            m_startLater.push_back(h);
            continue;
        }
        m_startPass.push_back({c->m_updateIndex, h});
        // std::greater turns the standard max-heap into one that gives the lowest place first,
        // which is creation order.
        std::push_heap(m_startPass.begin(), m_startPass.end(), std::greater<>{});
    }
    m_startCandidates.clear();
}

void World::RunStarts() {
    // The same as walking every component in creation order and starting each one that is active, enabled and not
    // started: the candidates go in order of their place, and one that an OnStart of this pass makes startable
    // still starts in it if its place is further on. Those created during the pass start next frame.
    if (m_startCandidates.empty()) return;
    // A new component takes the current list size as its place, and removals only leave nulls, so
    // any component registered during the pass has a place at or above this number.
    const std::size_t liveBefore = m_components.size();
    m_startPass.clear();
    m_startLater.clear();
    TakeStartCandidates(liveBefore, std::nullopt);
    while (!m_startPass.empty()) {
        std::pop_heap(m_startPass.begin(), m_startPass.end(), std::greater<>{});
        const StartCandidate next = m_startPass.back();
        m_startPass.pop_back();
        auto* c = static_cast<Component*>(ObjectTable::Get(next.handle));
        // Cleared before the test: a component found disabled or inactive is dropped here and must
        // be able to queue again when it is switched on.
        if (c) c->m_startQueued = false;
        if (c && !c->m_started && c->isActiveAndEnabled()) {
            // Set before OnStart runs, so a hook that throws or toggles its own object is not
            // started a second time.
            c->m_started = true;
            if (c->m_enableCalled) ListForHooks(*c, true);
            Guard(c, "OnStart", [c] { c->OnStart(); });
        }
        if (!m_startCandidates.empty()) TakeStartCandidates(liveBefore, next.order);
    }
    // The candidate list is empty at this point, as each turn of the loop takes in whatever was
    // added, so the swap simply hands the waiting ones to the next frame.
    m_startCandidates.swap(m_startLater);
}

// ---- objects ----

GameObject* World::CreateObject(const std::string& name, Transform* parent) {
    Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : *m_active;
    GameObject* go = scene.Adopt(std::make_unique<GameObject>(name));
    if (parent) go->transform().SetParent(parent, false);
    Register(go->transform());
    return go;
}

GameObject* World::Instantiate(const GameObject& original, Transform* parent) {
    return InstantiateAt(original, nullptr, false, parent);
}

GameObject* World::InstantiateInactive(const GameObject& original, Transform* parent) {
    return InstantiateAt(original, nullptr, true, parent);
}

// An instance source, if one is set, gets the first chance to supply the object. When it returns
// null, an ordinary copy is made.
GameObject* World::Spawn(const GameObject& original, Vector3 position, Quaternion rotation) {
    if (m_instanceSource)
        if (GameObject* taken = m_instanceSource->Take(original, position, rotation)) return taken;
    return Instantiate(original, position, rotation);
}

// Counterpart of Spawn: the source may take the object back, and one it refuses is queued for
// destruction at the end of the frame.
void World::Despawn(GameObject& object) {
    if (m_instanceSource && m_instanceSource->Give(object)) return;
    Destroy(&object);
}

GameObject* World::Instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    std::pair<Vector3, Quaternion> placement{position, rotation};
    return InstantiateAt(original, &placement, false, parent);
}

GameObject* World::InstantiateAt(const GameObject& original, const std::pair<Vector3, Quaternion>* placement,
                                 bool inactive, Transform* parent) {
    Scene& scene = parent && parent->gameObject().scene() ? *parent->gameObject().scene() : *m_active;
    // All or nothing, hooks last: the copy is made in a scene of its own that is not live (no hook runs, no query
    // sees it) and joins `scene` only once every component and setting is copied and it is placed; a failed copy
    // is dropped whole with its staging scene. MakeLive then runs the creation hooks in order.
    Scene staging(scene.name());
    GameObject* copy = CloneHierarchy(*this, original, staging, nullptr);
    // Parented before it is placed, because the placement is in world space and has to be
    // converted with the final parent.
    if (parent) copy->transform().SetParent(parent, false);
    if (placement) {
        copy->transform().SetPosition(placement->first);
        copy->transform().SetRotation(placement->second);
    }
    if (inactive) copy->SetActive(false);  // not live yet: no hook runs
    // This scratch list must be finished with before MakeLive is called, as MakeLive clears and
    // refills the same one.
    std::vector<GameObject*>& objects = m_hierarchyScratch;
    objects.clear();
    CollectHierarchy(*copy, objects);
    for (GameObject* go : objects) scene.Adopt(staging.Release(*go));
    MakeLive(*copy, true);
    return copy;
}

void World::DestroyAll(Scene& scene) {
    // A root's destruction hooks may destroy other roots: hold handles, not pointers.
    auto roots = scene.RootObjects();
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& r : refs)
        if (GameObject* go = r.get()) DestroyObjectTree(*go);
}

void World::MakeLive(GameObject& root, bool runHooks) {
    // Register the whole hierarchy first so that hooks see every component, then run hooks in order, through
    // handles on the walk stack (a hook may destroy a later component), so a warm call allocates nothing.
    std::vector<GameObject*>& objects = m_hierarchyScratch;
    objects.clear();
    CollectHierarchy(root, objects);
    WalkStack walk(m_walk);
    for (GameObject* go : objects)
        for (auto& c : go->m_components) {
            Register(*c);
            walk.Push(c.get());
        }
    if (!runHooks) return;
    // Walks by index, since a hook may start a nested walk that pushes onto m_walk and moves its
    // storage. A component destroyed by an earlier hook looks up as null and is skipped.
    for (std::size_t i = walk.begin(); i < walk.end(); ++i)
        if (auto* c = static_cast<Component*>(ObjectTable::Get(m_walk[i]))) RunCreateAndEnable(*c);
}

// Does nothing for a component that is already registered. Otherwise it gives the component the
// next place in creation order, enters it in the index and queues it for a start.
void World::Register(Component& c) {
    if (c.m_registered) return;
    c.m_registered = true;
    c.m_updateIndex = m_components.size();
    m_components.push_back(&c);
    m_index.Add(c);
    // Bit k of m_hooks belongs to list k: 0 for fixed updates, 1 for updates, 2 for late updates.
    // A value of binary 101 counts towards lists 0 and 2.
    for (int k = 0; k < 3; ++k)
        if (c.m_hooks & (1u << k)) m_hookLists[k].Registered();
    MayStart(c);
    // One that arrives already enabled and started gets no start pass, which would otherwise do
    // the listing.
    if (c.m_enableCalled && c.m_started) ListForHooks(c, true);
}

void World::Unregister(Component& c) {
    if (!c.m_registered) return;
    // The slot is nulled, not erased, so the places of all other components stay right until
    // Compact renumbers them together.
    m_components[c.m_updateIndex] = nullptr;
    ListForHooks(c, false);
    for (int k = 0; k < 3; ++k)
        if (c.m_hooks & (1u << k)) m_hookLists[k].Unregistered();
    m_index.Remove(c);
    m_hasNulls = true;
    c.m_registered = false;
}

// Records whether the component counts as enabled, and lists or unlists it only if it has started.
// A component enabled before its start is listed by RunStarts, so whichever of the two comes
// second does the listing.
void World::SetAwake(Component& c, bool awake) {
    c.m_enableCalled = awake;
    if (c.m_registered && c.m_started && (c.m_hooks & ~c.m_hooksOff)) ListForHooks(c, awake);
}

void World::ListForHooks(Component& c, bool listed) {
    for (int k = 0; k < 3; ++k) {
        // Takes the hooks the component has, less those switched off. With m_hooks binary 110 and
        // m_hooksOff binary 100, only list 1 is touched.
        if (!(c.m_hooks & ~c.m_hooksOff & (1u << k))) continue;
        if (listed) m_hookLists[k].Add(c, c.m_indexSerial);
        else m_hookLists[k].Remove(c.m_indexSerial);
    }
}

// Changes one list at once for a component that is already awake and started. For others there is
// nothing to change yet: ListForHooks reads m_hooksOff when their turn comes.
void World::OnHookSwitched(Component& c, ComponentHooks hook, bool active) {
    if (!c.m_enableCalled || !c.m_started || !(c.m_hooks & hook)) return;
    HookList& list = m_hookLists[hook == k_HookFixedUpdate ? 0 : hook == k_HookUpdate ? 1 : 2];
    if (active) list.Add(c, c.m_indexSerial);
    else list.Remove(c.m_indexSerial);
}

void World::RunCreateAndEnable(Component& c) {
    if (c.m_destroying || !c.gameObject().activeInHierarchy()) return;
    ApplyComponentState(c, true, false);
}

// Brings a component in line with its object's state. OnCreate runs once, on the first activation,
// so a component on an inactive object is not created until then. m_enableCalled makes OnEnable
// and OnDisable alternate however often this is called.
void World::ApplyComponentState(Component& c, bool objectActive, bool stopRoutines) {
    // A hook below may destroy the component; the Ref then turns empty, and c must not be touched
    // any more.
    Ref<Component> alive(&c);
    if (objectActive) {
        MayStart(c);
        if (!c.m_created) {
            c.m_created = true;
            Guard(&c, "OnCreate", [&c] { c.OnCreate(); });
            if (!alive) return;
        }
        // Asked afresh after OnCreate, which may have disabled the component, deactivated its
        // object or begun a destruction.
        if (c.m_enabled && !c.m_enableCalled && c.gameObject().activeInHierarchy() && !c.m_destroying) {
            SetAwake(c, true);
            if (c.m_switchHooks & k_HookEnable) Guard(&c, "OnEnable", [&c] { c.OnEnable(); });
        }
    } else {
        if (c.m_enableCalled) {
            SetAwake(c, false);
            if (c.m_switchHooks & k_HookDisable) Guard(&c, "OnDisable", [&c] { c.OnDisable(); });
        }
        if (stopRoutines && alive) StopAllRoutines(c);
    }
}

void World::OnComponentAdded(Component& c) {
    Register(c);
    RunCreateAndEnable(c);
}

// Reacts to the component's own switch. Before OnCreate has run, no hook is called, because the
// first activation does both steps. Disabling a component leaves its routines running;
// deactivating its object stops them.
void World::OnEnabledChanged(Component& c) {
    if (c.m_enabled) MayStart(c);
    if (!c.gameObject().activeInHierarchy() || !c.m_created) return;
    if (c.m_enabled) {
        if (!c.m_enableCalled) {
            SetAwake(c, true);
            if (c.m_switchHooks & k_HookEnable) Guard(&c, "OnEnable", [&c] { c.OnEnable(); });
        }
    } else if (c.m_enableCalled) {
        SetAwake(c, false);
        if (c.m_switchHooks & k_HookDisable) Guard(&c, "OnDisable", [&c] { c.OnDisable(); });
    }
}

void World::OnActivationChanged(GameObject& object) {
    // Hooks may change the hierarchy as the walk goes: it visits the objects and components that were there when it
    // began (handles on the walk stack, so a warm walk allocates nothing), each with its state at its turn.
    WalkStack walk(m_walk);
    std::vector<GameObject*>& order = m_hierarchyScratch;
    order.clear();
    CollectHierarchy(object, order);
    for (GameObject* go : order) walk.Push(go);
    // Fixed here, as the walks nested inside push further handles above the objects.
    const std::size_t objectsEnd = walk.end();
    for (std::size_t i = walk.begin(); i < objectsEnd; ++i) {
        auto* go = static_cast<GameObject*>(ObjectTable::Get(m_walk[i]));
        if (!go) continue;
        // The components are listed when their object's turn comes, on top of the object handles,
        // and each gets the activation state that holds at its own turn.
        WalkStack components(m_walk);
        for (auto& c : go->m_components) components.Push(c.get());
        for (std::size_t k = components.begin(); k < components.end(); ++k)
            if (auto* c = static_cast<Component*>(ObjectTable::Get(m_walk[k])))
                ApplyComponentState(*c, c->gameObject().activeInHierarchy(), true);
    }
}

// Only queues the object; FlushDestroyed ends it. At time 10 a delay of 2.5 falls due at 12.5 on
// the scaled clock, and a negative delay counts as 0. Queuing an object twice is allowed: the
// second Ref finds it gone.
void World::Destroy(Object* object, float delay) {
    if (!object) return;
    m_pendingDestroy.emplace_back(Ref<Object>(object), m_time.time + std::max(0.0f, delay));
}

void World::DestroyImmediate(Object* object) { DestroyNow(object); }

void World::DestroyNow(Object* object) {
    if (!object) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (!go->m_destroying) DestroyObjectTree(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        // Every GameObject needs its transform for the hierarchy, so this test comes before the
        // general component path.
        if (dynamic_cast<Transform*>(c)) {
            Log::Error("A Transform cannot be destroyed on its own; destroy its GameObject instead.");
            return;
        }
        // A component of an object already being destroyed goes with its object.
        if (!c->m_destroying && !c->gameObject().m_destroying) DestroyComponentNow(*c);
    }
}

// Runs OnDisable, then OnDestroy if OnCreate ever ran, and drops routines and delayed calls before
// freeing the component. The hooks come first so that they still see a registered component. The
// reference c is dead after the erase.
void World::DestroyComponentNow(Component& c) {
    c.m_destroying = true;
    if (c.m_enableCalled) {
        SetAwake(c, false);
        if (c.m_switchHooks & k_HookDisable) Guard(&c, "OnDisable", [&c] { c.OnDisable(); });
    }
    if (c.m_created) Guard(&c, "OnDestroy", [&c] { c.OnDestroy(); });
    StopAllRoutines(c);
    CancelCallLater(c, nullptr);
    Unregister(c);
    GameObject& go = c.gameObject();
    // Looked up only now, because the hooks may have added or removed components and shifted the
    // positions.
    auto it = std::find_if(go.m_components.begin(), go.m_components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != go.m_components.end()) go.m_components.erase(it);
}

void World::DestroyObjectTree(GameObject& root) {
    // Mark the whole hierarchy first so hooks that run below see it as going away. Hooks may add or destroy
    // objects and components (a nested destruction included): walk handles taken before any hook runs, kept
    // on the world's walk stack so a warm destruction allocates nothing.
    m_treeScratch.clear();
    CollectHierarchy(root, m_treeScratch);
    WalkStack objects(m_walk);
    for (GameObject* go : m_treeScratch) {
        go->m_destroying = true;
        objects.Push(go);
    }
    WalkStack components(m_walk);
    for (GameObject* go : m_treeScratch)
        for (auto& cp : go->m_components) components.Push(cp.get());
    // Every OnDisable of the tree runs before the first OnDestroy, so no component sees a
    // neighbour destroyed while it is still enabled.
    for (std::size_t k = components.begin(); k < components.end(); ++k) {
        auto* c = static_cast<Component*>(ObjectTable::Get(m_walk[k]));
        if (c && c->m_enableCalled) {
            SetAwake(*c, false);
            if (c->m_switchHooks & k_HookDisable) Guard(c, "OnDisable", [c] { c->OnDisable(); });
        }
    }
    for (std::size_t k = objects.begin(); k < objects.end(); ++k) {
        auto* go = static_cast<GameObject*>(ObjectTable::Get(m_walk[k]));
        if (!go) continue;
        for (auto& cp : go->m_components) {
            Component& c = *cp;
            // Already being destroyed on its own further up the call stack, where its hooks and
            // cleanup are taken care of.
            if (c.m_destroying) continue;
            c.m_destroying = true;
            if (c.m_created) {
                c.m_created = false;
                Guard(&c, "OnDestroy", [&c] { c.OnDestroy(); });
            }
            StopAllRoutines(c);
            CancelCallLater(c, nullptr);
            Unregister(c);
        }
    }
    if (!Ref<GameObject>(&root)) return;
    Transform& t = root.transform();
    if (t.m_parent) {
        // The parent outlives this tree and must not keep a pointer to the root that is about to
        // be freed.
        std::erase(t.m_parent->m_children, &t);
        t.m_parent = nullptr;
    }
    // Children are owned by the scene like every object: release them deepest first.
    for (std::size_t k = objects.end(); k-- > objects.begin();) {
        auto* go = static_cast<GameObject*>(ObjectTable::Get(m_walk[k]));
        if (!go) continue;
        go->transform().m_children.clear();
        // Release hands the ownership back, and the reset frees the object there and then.
        if (Scene* s = go->scene()) s->Release(*go).reset();
    }
}

void World::FlushDestroyed() {
    if (m_pendingDestroy.empty()) return;
    // The due list trades storage with a kept spare, so neither list starts from nothing next time.
    std::vector<std::pair<Ref<Object>, double>> due;
    due.swap(m_destroySpare);
    // Empties the pending list while handing it the spare's storage. A Destroy called by a hook
    // below therefore goes to the pending list and waits for the next flush.
    due.swap(m_pendingDestroy);
    for (auto& [ref, when] : due) {
        if (when > m_time.time + 1e-9) {
            // Not due yet: goes back to wait with its original time.
            m_pendingDestroy.emplace_back(ref, when);
            continue;
        }
        if (Object* o = ref.get()) DestroyNow(o);
    }
    due.clear();
    if (due.capacity() > m_destroySpare.capacity()) m_destroySpare.swap(due);
}

// Closes the gaps that Unregister left and renumbers the places, keeping their order: A, null, B
// becomes A, B, and B's place goes from 2 to 1. Must not run during a walk that relies on those
// places.
void World::Compact() {
    m_index.Compact();
    for (HookList& list : m_hookLists) list.Settle();
    if (!m_hasNulls) return;
    std::erase(m_components, nullptr);
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_updateIndex = i;
    m_hasNulls = false;
}

void World::DontDestroyOnLoad(GameObject& object) {
    // The whole hierarchy moves, starting from the root, even when a child was passed in, so
    // parents and children stay in one scene.
    GameObject& root = object.transform().root().gameObject();
    Scene* from = root.scene();
    if (!from || from == m_persistent.get()) return;
    std::vector<GameObject*> all;
    CollectHierarchy(root, all);
    for (GameObject* go : all) {
        std::string id = go->m_fileId;
        auto owned = from->Release(*go);
        GameObject* moved = m_persistent->Adopt(std::move(owned));
        // The first object to bring an id into the persistent scene keeps it; later ones with the
        // same id move over but are not found by it.
        if (!id.empty() && !m_persistent->m_ids.count(id)) m_persistent->m_ids[id] = Ref<GameObject>(moved);
    }
}

bool World::IsPersistent(const GameObject& object) const { return object.scene() == m_persistent.get(); }

// Looks through every object, the active scene first and the persistent one after, and passes over
// those inactive or being destroyed. The cost grows with the number of objects, so keep the result
// instead of asking each frame.
GameObject* World::FindWithTag(const std::string& tag) const {
    for (Scene* s : {m_active.get(), m_persistent.get()})
        for (const auto& o : s->objects())
            if (o->tag == tag && o->activeInHierarchy() && !o->m_destroying) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(const std::string& tag) const {
    std::vector<GameObject*> out;
    for (Scene* s : {m_active.get(), m_persistent.get()})
        for (const auto& o : s->objects())
            if (o->tag == tag && o->activeInHierarchy() && !o->m_destroying) out.push_back(o.get());
    return out;
}

GameObject* World::FindById(const std::string& id) const {
    // An object of the active scene hides a persistent one with the same id.
    if (GameObject* g = m_active->FindById(id)) return g;
    return m_persistent->FindById(id);
}

// ---- scenes ----

std::optional<std::filesystem::path> World::FindContent(const std::string& subfolder, const std::string& name) const {
    // Names come from files and scripts: never let them climb out of the content folders.
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return std::nullopt;
    // The content folders are tried in their listed order and the data folder last, so a file in a
    // content folder takes the place of a data file with the same name.
    for (const auto& folder : m_options.contentFolders) {
        auto p = folder / subfolder / name;
        if (std::filesystem::is_regular_file(p)) return p;
    }
    auto p = m_options.dataFolder / subfolder / name;
    if (std::filesystem::is_regular_file(p)) return p;
    return std::nullopt;
}

namespace {

// "no scene named 'X'", with the scenes the content folders and the data folder hold, so a typo is easy to mend.
LoadError UnknownSceneError(const WorldOptions& options, const std::string& name) {
    // A set sorts the names and merges a scene that several folders hold.
    std::set<std::string> names;
    std::vector<std::filesystem::path> folders = options.contentFolders;
    folders.push_back(options.dataFolder);
    for (const auto& folder : folders) {
        // Errors are collected, not thrown, so a folder without a scenes directory adds no names
        // and the caller still gets the intended message.
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder / "scenes", ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".json" && it->is_regular_file(ec)) names.insert(it->path().stem().string());
    }
    std::string known;
    for (const auto& n : names) known += (known.empty() ? "" : ", ") + n;
    return LoadError("no scene named '" + name + "'; the scenes are: " + (known.empty() ? "(none)" : known));
}

}  // namespace

// A text ending in ".json" is used directly as a file path: "maps/a.json" gives the scene name
// "a". Anything else is a name looked up in the scenes subfolders. Both throw LoadError when no
// file is found.
SceneFile World::FindSceneFile(const std::string& nameOrPath) const {
    if (nameOrPath.size() > 5 && nameOrPath.ends_with(".json")) {
        std::filesystem::path file = nameOrPath;
        if (!std::filesystem::is_regular_file(file)) throw LoadError(nameOrPath + ": no such scene file");
        return {file.stem().string(), file};
    }
    auto found = FindContent("scenes", nameOrPath + ".json");
    if (!found) throw UnknownSceneError(m_options, nameOrPath);
    return {nameOrPath, *found};
}

std::unique_ptr<Scene> World::StageSceneFile(const SceneFile& scene) {
    return SceneLoader::LoadScene(*this, scene.name, scene.file.string(), ReadContentFile(scene.file));
}

std::unique_ptr<Scene> World::StageScene(const std::string& nameOrPath) {
    return StageSceneFile(FindSceneFile(nameOrPath));
}

// Destroys the old scene's objects while that scene is still the active one, then puts the new one
// in its place. Objects of the persistent scene are left alone. Systems hear SceneLoaded after the
// creation hooks have run.
void World::SwapInScene(std::unique_ptr<Scene> scene) {
    World* previous = s_current;
    s_current = this;
    DestroyAll(*m_active);
    m_active = std::move(scene);
    m_active->m_live = true;
    // Registers only; the hooks follow in a separate loop.
    for (GameObject* root : m_active->RootObjects()) MakeLive(*root, false);
    // Hooks in file order, after every object of the file is registered.
    std::vector<Ref<Component>> comps;
    for (const auto& o : m_active->objects())
        for (const auto& c : o->components()) comps.emplace_back(c.get());
    // Held as Refs, since one component's OnCreate may destroy others further down the list.
    for (auto& r : comps)
        if (Component* c = r.get()) RunCreateAndEnable(*c);
    for (SystemRun& s : m_systems) {
        WorldSystem* sys = s.system.get();
        Scene* scene = m_active.get();
        Guard(nullptr, s.sceneLoaded.c_str(), [sys, scene] { sys->SceneLoaded(*scene); });
    }
    s_current = previous ? previous : this;
}

std::string World::SceneSource(const std::string& nameOrPath) const {
    // Restarting: the running scene again, from the file it came from (a path outside the content folders, or a
    // content scene of the same name, would otherwise be found through the folders by name).
    if (nameOrPath == m_active->name() && !m_active->path().empty()) return m_active->path();
    return nameOrPath;
}

// Just notes the request; the next Step carries it out near its beginning. A second call before
// then replaces the first.
void World::LoadScene(const std::string& nameOrPath) { m_pendingLoad = SceneSource(nameOrPath); }

void World::ReloadActiveScene() { LoadScene(m_active->name()); }

// Sets up the operation and returns at once. Each Step then carries it one stage further: find the
// file, build the objects, swap them in.
std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& nameOrPath) {
    if (m_asyncLoad && !m_asyncLoad->m_done) m_asyncLoad->m_failed = true;  // superseded
    m_asyncLoad = std::make_shared<SceneLoadOperation>();
    m_asyncLoad->m_name = SceneSource(nameOrPath);
    return m_asyncLoad;
}

void World::AdvanceAsyncLoad() {
    // A second owner, so the operation is still there to be written to when m_asyncLoad lets go of
    // it.
    auto op = m_asyncLoad;
    try {
        switch (op->m_stage) {
            case 0: {
                // Frame 1: find the file. The same steps as a load at once, spread over frames.
                op->m_file = FindSceneFile(op->m_name);
                op->m_progress = 0.3f;
                op->m_stage = 1;
                return;
            }
            case 1: {
                // Frame 2: read, validate and build the objects (not live yet).
                op->m_staged = StageSceneFile(op->m_file);
                op->m_progress = 0.9f;
                op->m_stage = 2;
                return;
            }
            default: {
                // Frame 3: replace the active scene.
                SwapInScene(std::move(op->m_staged));
                op->m_progress = 1.0f;
                op->m_done = true;
                m_asyncLoad.reset();
                return;
            }
        }
    } catch (const LoadError& e) {
        Log::Error(Str("Failed to load scene '", op->m_name, "': ", e.what()));
        // Both flags are set, so a caller waiting for the end does not wait forever. Finding and
        // staging come before the swap, so a failure there leaves the active scene in place.
        op->m_failed = true;
        op->m_done = true;
        m_asyncLoad.reset();
    }
}

// Swaps within the call, so objects of the old scene are gone when it returns. A LoadError reaches
// the caller, whereas Step logs it for LoadScene.
void World::LoadSceneNow(const std::string& nameOrPath) { SwapInScene(StageScene(nameOrPath)); }

void World::LoadSceneFromText(const std::string& name, const std::string& jsonText) {
    auto scene = SceneLoader::LoadScene(*this, name, name, jsonText);
    scene->SetPath("");  // no file to reload it from
    SwapInScene(std::move(scene));
}

GameObject* World::CreatePersistentFromTemplate(const std::string& templatePath) {
    GameObject* tpl = m_assets->LoadTemplate(templatePath);
    GameObject* copy = CloneHierarchy(*this, *tpl, *m_persistent, nullptr);
    // The newest copy takes over the template's id, unlike DontDestroyOnLoad, where the first
    // holder keeps it.
    if (!tpl->fileId().empty()) m_persistent->m_ids[tpl->fileId()] = Ref<GameObject>(copy);
    MakeLive(*copy, true);
    return copy;
}

// ---- routines and delayed calls ----

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    std::unique_ptr<RoutineEntry> entry;
    if (m_spareRoutines.empty()) {
        entry = std::make_unique<RoutineEntry>();
    } else {
        entry = std::move(m_spareRoutines.back());
        m_spareRoutines.pop_back();
    }
    // Each start takes a new number, so a handle to an ended routine does not match a recycled
    // entry.
    entry->id = m_nextRoutineId++;
    // From here the entry owns the coroutine frame, and each way out has to destroy it or keep the
    // entry listed.
    entry->handle = routine.Release();
    entry->owner = Ref<Component>(&owner);
    entry->ownerKey = &owner;
    RoutineHandle result{entry->id};
    if (!owner.gameObject().activeInHierarchy()) {
        Log::Error(Str("Routine could not be started because the object '", owner.gameObject().name(),
                       "' is inactive."));
        entry->handle.destroy();
        *entry = RoutineEntry{};
        m_spareRoutines.push_back(std::move(entry));
        return {};
    }
    // Counts this owner's entries so that StopAllRoutines can return at once for the many
    // components without routines.
    ++owner.m_routineEntries;
    m_routines.push_back(std::move(entry));
    // Run up to the first wait now.
    Resume(*m_routines.back());
    return result;
}

// Runs the coroutine to its next wait, its end or an exception, then stores the outcome in the
// entry. The entry has its own heap allocation, so the reference holds even if the body starts
// routines and m_routines grows.
void World::Resume(RoutineEntry& e) {
    e.running = true;
    e.handle.resume();
    e.running = false;
    auto& promise = e.handle.promise();
    if (promise.error) {
        ++m_uncaughtErrors;
        std::string where = "routine";
        if (Component* o = e.owner.get()) where = Str("routine of ", o->TypeName(), " on '", o->gameObject().name(), "'");
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            Log::Error(Str("Exception in ", where, ": ", ex.what()));
        } catch (...) {
            Log::Error(Str("Unknown exception in ", where));
        }
        e.finished = true;
    } else if (e.handle.done()) {
        e.finished = true;
    } else {
        // Leaves finished alone: a routine stopped from within its own body is still marked and
        // gets purged later.
        e.wait = promise.wait;
        e.suspendFrame = m_time.frameCount;
        // A wait of 2 seconds begun at scaled time 10 is due at 12.
        e.due = (e.wait == WaitKind::RealSeconds ? m_time.unscaledTime : m_time.time) + promise.seconds;
        e.predicate = std::move(promise.predicate);
    }
}

void World::PurgeFinishedRoutines() {
    // While a pass over the routines runs, stopped ones are only marked; the pass removes them at its end.
    // A coroutine cannot be destroyed while it runs; it goes once it has suspended.
    // Ended entries are kept for the next StartRoutine; the others keep their order.
    if (m_inRoutinePass) return;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_routines.size(); ++i) {
        std::unique_ptr<RoutineEntry>& e = m_routines[i];
        if (!e->finished || e->running) {
            // Closes up in place: with the middle one of a, b, c finished, c moves to slot 1 and
            // the list is cut to 2. The test avoids moving an entry onto itself.
            if (kept != i) m_routines[kept] = std::move(e);
            ++kept;
            continue;
        }
        if (e->handle) e->handle.destroy();
        if (Component* owner = e->owner.get()) --owner->m_routineEntries;
        *e = RoutineEntry{};
        m_spareRoutines.push_back(std::move(e));
    }
    m_routines.resize(kept);
}

void World::RunRoutines(bool endOfFrame) {
    // Routines started during the pass are appended past n and have already run to their first
    // wait, so they are left for a later pass.
    std::size_t n = m_routines.size();
    bool anyFinished = false;
    // Makes a purge called from a routine or condition return at once; otherwise the entries would
    // shift under this loop's index.
    m_inRoutinePass = true;
    for (std::size_t i = 0; i < n; ++i) {
        RoutineEntry* e = m_routines[i].get();
        if (e->finished) {
            anyFinished = true;
            continue;
        }
        Component* owner = e->owner.get();
        if (!owner) {
            e->finished = true;
            anyFinished = true;
            continue;
        }
        bool ready = false;
        if (endOfFrame) {
            // No frame check here: a routine that began its end-of-frame wait earlier in this
            // frame resumes in this frame.
            ready = e->wait == WaitKind::EndOfFrame;
        } else if (e->suspendFrame < m_time.frameCount) {
            // Only those that suspended in an earlier frame get here, so even a wait of 0 seconds
            // begun in frame 7 lasts until frame 8.
            switch (e->wait) {
                case WaitKind::NextFrame: ready = true; break;
                case WaitKind::Seconds: ready = m_time.time >= e->due - 1e-9; break;
                case WaitKind::RealSeconds: ready = m_time.unscaledTime >= e->due - 1e-9; break;
                case WaitKind::Until: {
                    bool ok = false;
                    // A condition that throws leaves ok false, so the routine keeps waiting and is
                    // asked again next frame. A missing condition counts as met.
                    Guard(owner, "routine condition", [&] { ok = !e->predicate || e->predicate(); });
                    ready = ok;
                    break;
                }
                default: break;
            }
        }
        // The second test matters because the condition itself may have stopped this routine.
        if (!ready || e->finished) continue;
        Resume(*e);
        if (e->finished) anyFinished = true;
    }
    m_inRoutinePass = false;
    // The extra search finds entries that were stopped after the loop had passed them, or that
    // were started and ended beyond n.
    if (anyFinished || std::any_of(m_routines.begin(), m_routines.end(), [](auto& e) { return e->finished; }))
        PurgeFinishedRoutines();
}

// Marks the entry and asks for a purge. If the routine is running or a pass is under way, the
// entry stays until a later purge can remove it.
void World::StopRoutine(RoutineHandle handle) {
    for (auto& e : m_routines)
        if (e->id == handle.id) e->finished = true;
    PurgeFinishedRoutines();
}

void World::StopAllRoutines(const Component& owner) {
    if (owner.m_routineEntries == 0) return;
    bool any = false;
    for (auto& e : m_routines)
        if (e->ownerKey == &owner && !e->finished) {
            e->finished = true;
            any = true;
        }
    if (any) PurgeFinishedRoutines();
}

std::size_t World::RunningRoutineCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_routines.begin(), m_routines.end(), [](auto& e) { return !e->finished; }));
}

// Finds the method by name through the type registry and binds it now, so a wrong name, or a
// method that takes an argument, throws here and not when the call falls due.
void World::CallLater(Component& owner, const std::string& method, float delay, float interval) {
    const TypeInfo* info = Registry::Find(typeid(owner));
    const TypeInfo* declaring = nullptr;
    const MethodInfo* m = info ? info->FindMethod(method, &declaring) : nullptr;
    if (!m || m->takesArgument)
        throw EngineError("CallLater: no bindable method '" + method + "' without arguments on " + owner.TypeName());
    WorldReadContext ctx(*this);
    m_delayedCalls.push_back({Ref<Component>(&owner), &owner, method, m_time.time + std::max(0.0f, delay), interval,
                              false, declaring, m->bind(nullptr, ctx)});
}

// A null method cancels all of the owner's calls. Entries are only marked, since RunDelayedCalls
// may be in the middle of one and holds a reference into the deque.
void World::CancelCallLater(const Component& owner, const std::string* method) {
    for (auto& d : m_delayedCalls)
        if (d.ownerKey == &owner && (!method || d.method == *method)) d.cancelled = true;
}

bool World::IsCallLaterPending(const Component& owner, const std::string& method) const {
    return std::any_of(m_delayedCalls.begin(), m_delayedCalls.end(), [&](const DelayedCall& d) {
        return !d.cancelled && d.ownerKey == &owner && d.method == method && d.owner;
    });
}

void World::RunDelayedCalls() {
    // A deque keeps each call in place while calls made by a handler are appended.
    std::size_t n = m_delayedCalls.size();
    bool anyDone = false;
    for (std::size_t i = 0; i < n; ++i) {
        DelayedCall& d = m_delayedCalls[i];
        if (d.cancelled || m_time.time < d.due - 1e-9) continue;
        Component* owner = d.owner.get();
        if (!owner) {
            d.cancelled = true;
            anyDone = true;
            continue;
        }
        // Counts on from the old due time, so repeats do not drift: due at 10.0 with interval 0.5
        // and run at 10.02, the next is due at 10.5. A late call runs once per frame until it has
        // caught up. The minimum keeps an interval of 0 moving forward.
        if (d.interval >= 0) d.due += std::max(d.interval, 1e-4f);
        else {
            d.cancelled = true;
            anyDone = true;
        }
        // Only the owner's existence was checked, so a disabled component or one on an inactive
        // object still gets its calls.
        void* self = d.declaring->fromObject(owner);
        Guard(owner, d.method.c_str(), [&d, self] { d.call(self); });
    }
    // Removed after the loop, because erasing earlier would shift the indexes and break the
    // reference to the call being run.
    if (anyDone) std::erase_if(m_delayedCalls, [](const DelayedCall& d) { return d.cancelled; });
}

}  // namespace engine
