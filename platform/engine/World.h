#pragma once
// The running game: scenes, the frame loop, time, random, routines, delayed calls, destruction and systems.
//
// One frame (Step), in this order:
//  0. the systems' before-frame step (input for this frame is final), then the tasks posted to the main-thread
//     queue (MainThreadQueue.h) since the last frame, in posting order;
//  1. a scene load requested earlier replaces the active scene: its non-persistent objects are disabled and
//     destroyed, the new scene's objects go live, OnCreate then OnEnable for each active component in file order;
//  2. OnStart for every enabled component that has not started;
//  3. zero or more fixed steps of accumulated scaled time (fixedDeltaTime each): OnFixedUpdate, then the
//     systems' fixed step (physics step, trigger and collision reports);
//  4. OnUpdate of every enabled component in creation order; then the systems' update (agents move);
//  5. delayed calls that are due, then routines waiting for the next frame, for seconds or for a condition;
//  6. OnLateUpdate;
//  7. routines waiting for the end of the frame;
//  8. deferred destructions, then the systems' end of frame.
// Components created during a frame get OnCreate/OnEnable at once and OnStart at step 2 of the next frame.
// Components added or destroyed inside any traversal never invalidate it: traversals visit the components that
// existed when they began and skip those destroyed since. Every hook, routine, delayed call and event handler
// runs inside a guard that logs an exception as an error naming the object and component, and goes on.
#include <cstdint>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/AssetStore.h"
#include "platform/engine/ComponentIndex.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/HookList.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/InstanceSource.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

namespace engine {

class World;

// An engine service that takes part in the frame (physics, navigation, input, ...).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeforeFrame() {}               // before step 1 (input for this frame is final)
    virtual void FixedStep(float /*dt*/) {}     // inside step 3, after OnFixedUpdate
    virtual void AfterUpdate(float /*dt*/) {}   // end of step 4
    virtual void EndFrame() {}                  // end of step 8
    virtual void SceneLoaded(Scene& /*scene*/) {}  // after step 1 made a new scene live
};

// Registers a system every World creates, lowest order first; `name` names it in error logs.
bool RegisterWorldSystem(std::type_index type, const char* name, int order,
                         std::function<std::unique_ptr<WorldSystem>(World&)> make);
// The registration slot of a system type (what World::System<T> indexes by), or SIZE_MAX if not registered.
std::size_t WorldSystemSlot(std::type_index type);
#define BW_WORLD_SYSTEM(Class, Order)                                                                           \
    [[maybe_unused]] static const bool BW_CONCAT(bwSystem_, __COUNTER__) = ::engine::RegisterWorldSystem(          \
        typeid(Class), #Class, Order, [](::engine::World& w) { return std::make_unique<Class>(w); })

struct TimeState {
    float deltaTime = 0;          // scaled; the fixed step inside fixed updates
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    double time = 0;              // scaled seconds since start
    double unscaledTime = 0;      // unscaled seconds since start
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // caps fixed-step catch-up after a long frame
    double fixedTime = 0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0;
};

struct WorldOptions {
    std::vector<std::filesystem::path> contentFolders;  // searched in order, before the game's own data/
    std::filesystem::path dataFolder;                   // the game's data/ (default: GameContent::Folder())
    std::uint64_t seed = 1;
    float fixedDeltaTime = 0.02f;
};

// A scene's name and the file it is loaded from.
struct SceneFile {
    std::string name;
    std::filesystem::path file;
};

// Progress of a scene load spread over frames; poll it each frame.
class SceneLoadOperation {
public:
    float progress() const { return m_progress; }
    bool isDone() const { return m_done; }
    bool failed() const { return m_failed; }
    const std::string& sceneName() const { return m_name; }

private:
    friend class World;
    std::string m_name;
    float m_progress = 0;
    bool m_done = false;
    bool m_failed = false;
    int m_stage = 0;
    SceneFile m_file;
    std::unique_ptr<Scene> m_staged;
};

class World {
public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose frame is running (or the last one created); throws if there is none. Main thread only.
    static World& Current();
    static World* CurrentOrNull();

    // Runs one frame of `dt` unscaled seconds.
    void Step(float dt);

    TimeState& time() { return m_time; }
    std::mt19937_64& random() { return m_random; }
    void SetSeed(std::uint64_t seed) { m_random.seed(seed); }
    AssetStore& assets() { return *m_assets; }
    // The queue other threads post main-thread work to; drained at step 0 of every frame. Keep the pointer to
    // post from another thread (never call World::Current() there); it is closed when this world ends.
    const std::shared_ptr<MainThreadQueue>& mainThreadQueue() const { return m_tasks; }

    // Objects and components.
    GameObject* CreateObject(const std::string& name = "GameObject", Transform* parent = nullptr);
    // Copies an object (or template) with every registered setting; references inside the copied hierarchy
    // point at the copies. The copy goes live in the active scene (under `parent` if given).
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vector3 position, Quaternion rotation,
                            Transform* parent = nullptr);
    template <typename T>
    T* Instantiate(const T& originalComponent, Transform* parent = nullptr) {
        GameObject* copy = Instantiate(originalComponent.gameObject(), parent);
        return copy->GetComponent<T>();
    }
    // The same, but the copy's root joins the scene switched off: no creation hook runs before it is switched on.
    GameObject* InstantiateInactive(const GameObject& original, Transform* parent = nullptr);
    // A copy of a template for play: from the instance source (the scene's pools) when it keeps copies of
    // `original`, otherwise a new instance; placed before it is switched on. Despawn gives an object back to
    // the source it came from, or destroys it at the end of the frame.
    GameObject* Spawn(const GameObject& original, Vector3 position, Quaternion rotation);
    void Despawn(GameObject& object);
    // The source Spawn and Despawn use (nullptr: none). ClearInstanceSource forgets `source` only if it is the one set.
    void SetInstanceSource(InstanceSource* source) { m_instanceSource = source; }
    void ClearInstanceSource(const InstanceSource* source) {
        if (m_instanceSource == source) m_instanceSource = nullptr;
    }
    InstanceSource* instanceSource() const { return m_instanceSource; }
    // Destroys at the end of the frame (after `delay` seconds of scaled time when given).
    void Destroy(Object* object, float delay = 0.0f);
    void DestroyImmediate(Object* object);
    void DontDestroyOnLoad(GameObject& object);
    bool IsPersistent(const GameObject& object) const;

    // Queries over live objects (active scene and persistent set), in creation order. They visit only the
    // components of type T (ComponentIndex), never the whole world.
    template <typename T>
    T* FindFirstObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        ForEachObjectOfType<T>([&found](T& t) {
            found = &t;
            return false;
        }, includeInactive);
        return found;
    }
    template <typename T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        ForEachObjectOfType<T>([&out](T& t) {
            out.push_back(&t);
            return true;
        }, includeInactive);
        return out;
    }
    // Calls visit(T&) for each live component of type T (on an active object unless includeInactive) until it
    // returns false; allocates nothing once T has been asked for. Components added during the walk may or may
    // not be visited; those destroyed before their turn are not.
    template <typename T, typename Visit>
    void ForEachObjectOfType(Visit&& visit, bool includeInactive = false) const {
        const std::vector<Component*>& list = m_index.List(ComponentIndex::SlotOf<T>(), m_components);
        for (std::size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c || c->m_destroying || !(includeInactive || c->gameObject().activeInHierarchy())) continue;
            T* t;
            if constexpr (std::is_base_of_v<Component, T>) t = static_cast<T*>(c);
            else t = dynamic_cast<T*>(c);
            if (!visit(*t)) return;
        }
    }
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
    // A live object by its file id: the active scene first, then the persistent set.
    GameObject* FindById(const std::string& id) const;

    // Scenes.
    Scene& activeScene() { return *m_active; }
    Scene& persistentScene() { return *m_persistent; }
    const std::string& ActiveSceneName() const { return m_active->name(); }
    // Replaces the active scene at the start of the next frame. A scene that fails to load is logged and the
    // current scene stays.
    // Loading the running scene's own name reloads it from the file it came from.
    void LoadScene(const std::string& nameOrPath);
    // Restarts the running scene from its file at the start of the next frame.
    void ReloadActiveScene();
    // Loads over the next frames, reporting progress; the scene replaces the active one when done.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& nameOrPath);
    // Loads and makes live now (start-up, tests); throws LoadError and leaves everything as it was on failure.
    void LoadSceneNow(const std::string& nameOrPath);
    void LoadSceneFromText(const std::string& name, const std::string& jsonText);
    // The object templates of a file ("%path"), creating each root object persistent (game start-up).
    GameObject* CreatePersistentFromTemplate(const std::string& templatePath);

    // The world's system of type T (nullptr if T is not a registered system): an index, no lookup.
    template <typename T>
    T* System() const {
        static const std::size_t slot = WorldSystemSlot(typeid(T));
        return slot < m_systemsBySlot.size() ? static_cast<T*>(m_systemsBySlot[slot]) : nullptr;
    }

    // Calls `call(component)` on each component of `object` that is active and enabled at its turn, inside Guard
    // (`hook` names it in an error). The walk visits the components the object had when it began, through handles,
    // so a handler may add, destroy or deactivate components or the object itself without another component
    // missing its call; `proceed()` is asked before each call and ends the walk when false. Every place the
    // engine calls a hook on each component of one object goes through here.
    template <typename Call, typename Proceed>
    void ForEachComponentOf(GameObject& object, const char* hook, Call&& call, Proceed&& proceed) {
        WalkStack walk(m_walk);
        for (const auto& c : object.components()) walk.Push(c.get());
        for (std::size_t i = walk.begin(); i < walk.end(); ++i) {
            if (!proceed()) return;
            auto* c = static_cast<Component*>(ObjectTable::Get(m_walk[i]));
            if (c && c->isActiveAndEnabled()) Guard(c, hook, [&call, c] { call(*c); });
        }
    }

    // Runs fn, logging an exception as an error that names the component (or `hook` alone when there is none).
    template <typename Fn>
    void Guard(Component* component, const char* hook, Fn&& fn) {
        // A handler may destroy its own component before it throws: it is named only if it still exists.
        const ObjectHandle alive = component ? static_cast<const Object*>(component)->handle() : ObjectHandle{};
        try {
            fn();
        } catch (...) {
            ReportGuarded(component, alive, hook, std::current_exception());
        }
    }
    // Exceptions caught by Guard and routines since the world began (the runner's exit code).
    std::uint64_t UncaughtErrorCount() const { return m_uncaughtErrors; }

    // Routines and delayed calls (used by Component).
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines(const Component& owner);
    void CallLater(Component& owner, const std::string& method, float delay, float interval);
    void CancelCallLater(const Component& owner, const std::string* method);
    bool IsCallLaterPending(const Component& owner, const std::string& method) const;
    std::size_t RunningRoutineCount() const;

    // Lifecycle plumbing used by GameObject and Component.
    void OnComponentAdded(Component& component);
    void OnActivationChanged(GameObject& object);
    void OnEnabledChanged(Component& component);
    void OnHookSwitched(Component& component, ComponentHooks hook, bool active);

    // The file that holds a scene, asset or template: each content folder in order, then data/.
    std::optional<std::filesystem::path> FindContent(const std::string& subfolder, const std::string& name) const;

private:
    // One walk's stretch of m_walk: pushes handles, and on leaving drops them again.
    class WalkStack {
    public:
        explicit WalkStack(std::vector<ObjectHandle>& stack) : m_stack(stack), m_begin(stack.size()) {}
        ~WalkStack() { m_stack.erase(m_stack.begin() + static_cast<std::ptrdiff_t>(m_begin), m_stack.end()); }
        WalkStack(const WalkStack&) = delete;
        WalkStack& operator=(const WalkStack&) = delete;
        void Push(const Object* o) {
            m_stack.push_back(o->handle());
            m_end = m_stack.size();
        }
        std::size_t begin() const { return m_begin; }
        std::size_t end() const { return m_end ? m_end : m_begin; }

    private:
        std::vector<ObjectHandle>& m_stack;
        std::size_t m_begin;
        std::size_t m_end = 0;
    };

    struct RoutineEntry;
    struct DelayedCall;

    void ReportGuarded(Component* component, ObjectHandle alive, const char* hook, std::exception_ptr error);
    void Unregister(Component& c);
    void MakeLive(GameObject& root, bool runHooks);
    void DestroyAll(Scene& scene);
    void Register(Component& c);
    void RunCreateAndEnable(Component& c);
    // Records whether OnEnable has run without a matching OnDisable, and fills or empties its hook entries.
    void SetAwake(Component& c, bool awake);
    GameObject* InstantiateAt(const GameObject& original, const std::pair<Vector3, Quaternion>* placement, bool inactive,
                              Transform* parent);
    void ApplyComponentState(Component& c, bool objectActive, bool stopRoutines);
    void DestroyNow(Object* object);
    void DestroyObjectTree(GameObject& object);
    void DestroyComponentNow(Component& c);
    void SwapInScene(std::unique_ptr<Scene> scene);
    std::string SceneSource(const std::string& nameOrPath) const;
    // The file of a scene and the scene's name: a path ending in .json is that file, other text names a scene
    // in the content folders. Throws LoadError when there is none. Loads at once and over frames both use
    // these two steps.
    SceneFile FindSceneFile(const std::string& nameOrPath) const;
    std::unique_ptr<Scene> StageSceneFile(const SceneFile& scene);
    std::unique_ptr<Scene> StageScene(const std::string& nameOrPath);
    void AdvanceAsyncLoad();
    void RunStarts();
    // Whether a component gets its per-frame hooks: started, enabled and active (what puts it in the hook lists).
    static bool Ticks(const Component& c);
    // Puts a component in (or takes it out of) the lists of the hooks its type overrides.
    void ListForHooks(Component& c, bool listed);
    void RunRoutines(bool endOfFrame);
    void Resume(RoutineEntry& entry);
    void PurgeFinishedRoutines();
    void RunDelayedCalls();
    void FlushDestroyed();
    void Compact();

    WorldOptions m_options;
    TimeState m_time;
    std::mt19937_64 m_random;
    std::unique_ptr<AssetStore> m_assets;
    std::shared_ptr<MainThreadQueue> m_tasks = std::make_shared<MainThreadQueue>();
    std::unique_ptr<Scene> m_active;
    std::unique_ptr<Scene> m_persistent;
    std::vector<Component*> m_components;  // creation order; null where destroyed
    mutable ComponentIndex m_index;        // the same components by queried type
    // Per hook (fixed update, update, late update), the components whose type overrides it and that are started
    // and switched on, in registration order: a frame's hook walks never look at a pooled or disabled one.
    HookList m_hookLists[3];
    struct SystemRun {
        std::unique_ptr<WorldSystem> system;
        // Names of its steps in error logs ("PhysicsWorld.FixedStep"), made once.
        std::string beforeFrame, fixedStep, afterUpdate, endFrame, sceneLoaded;
    };
    std::vector<SystemRun> m_systems;          // in frame order
    std::vector<WorldSystem*> m_systemsBySlot;  // by registration slot
    std::vector<std::unique_ptr<RoutineEntry>> m_routines;
    std::vector<std::unique_ptr<RoutineEntry>> m_spareRoutines;  // entries of ended routines, taken again first
    std::uint64_t m_nextRoutineId = 1;
    std::deque<DelayedCall> m_delayedCalls;
    std::vector<std::pair<Ref<Object>, double>> m_pendingDestroy;  // object, scaled time due
    InstanceSource* m_instanceSource = nullptr;
    std::vector<std::pair<Ref<Object>, double>> m_destroySpare;    // storage FlushDestroyed trades with it
    std::vector<GameObject*> m_treeScratch;  // a hierarchy being destroyed, before its handles are taken
    std::optional<std::string> m_pendingLoad;
    std::shared_ptr<SceneLoadOperation> m_asyncLoad;
    World* m_previousCurrent = nullptr;
    // Handles taken before hooks run, for walks over objects and components (ForEachComponentOf, activation):
    // nested walks push above the running one and pop back, so a warm walk allocates nothing.
    std::vector<ObjectHandle> m_walk;
    std::vector<GameObject*> m_hierarchyScratch;  // filled and read before any hook runs
    // Components that may be due their OnStart: each registered one, and one again whenever it may have become
    // active and enabled; step 2 looks at these only, never at every component.
    struct StartCandidate {
        std::size_t order;  // place in m_components
        ObjectHandle handle;
        friend bool operator>(const StartCandidate& a, const StartCandidate& b) { return a.order > b.order; }
    };
    void MayStart(Component& c);
    void TakeStartCandidates(std::size_t liveBefore, std::optional<std::size_t> visitedUpTo);
    std::vector<ObjectHandle> m_startCandidates;
    std::vector<StartCandidate> m_startPass;  // a min-heap by order while step 2 runs
    std::vector<ObjectHandle> m_startLater;   // candidates step 2 leaves for the next frame
    bool m_hasNulls = false;
    bool m_inRoutinePass = false;
    std::uint64_t m_uncaughtErrors = 0;
};

}  // namespace engine
