#pragma once
// The machinery shared by the simulated ad-network SDKs: the network's clock, callbacks scheduled on it and
// delivered on the SDK's own threads (or handed to the main thread), its seeded random draws, and what it shows
// on screen (banners and one full-screen ad at a time).
//
// Threads: every operation may be called from any thread. Callbacks never run inside a call that schedules them
// (not even with no delay); they run on an SDK thread with no lock held, or on the main thread when scheduled
// for it. The clock is the run's unscaled time, moved on by the main thread once per frame (AdvanceTo); in
// lockstep the frame waits there until every callback due by then has been delivered, one at a time.
// Shutdown (the end of the world) joins the threads; callbacks not yet delivered are dropped.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/engine/InlineFunction.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/packages/ads/NetworkSettings.h"

namespace ads {

enum class FullScreenKind { Interstitial, Rewarded, AppOpen };
const char* ToString(FullScreenKind kind);

// A banner on screen.
struct BannerOnScreen {
    std::string network;
    bool top = false;  // top edge of the screen, else the bottom
};

// The full-screen ad on screen.
struct FullScreenOnScreen {
    std::string network;
    FullScreenKind kind = FullScreenKind::Interstitial;
    double elapsed = 0;        // seconds since it opened
    double duration = 0;       // it ends by itself after this
    double closableAfter = 0;  // the close control shows from this moment
    bool closable() const { return elapsed >= closableAfter; }
    double secondsLeft() const { return duration > elapsed ? duration - elapsed : 0; }
};

class SimulatedNetwork {
public:
    // Callbacks are kept in fixed storage (engine::InlineFunction), in the schedule's reserved slots: scheduling
    // one, handing it to the main thread and delivering it allocate nothing. A task is the main-thread queue's.
    using Task = engine::MainThreadQueue::Task;
    // Called when a full-screen ad ends: completed (played to its end) or closed early.
    using EndHandler = engine::InlineFunction<void(bool completed), 112>;

    explicit SimulatedNetwork(std::string name);
    ~SimulatedNetwork();
    SimulatedNetwork(const SimulatedNetwork&) = delete;
    SimulatedNetwork& operator=(const SimulatedNetwork&) = delete;

    // The running network of this name (any thread), or null when its SDK has not been started in this run.
    static std::shared_ptr<SimulatedNetwork> Find(const std::string& name);
    // Main thread: the network of this name, created and started with the behaviour of its asset
    // "@ads/<lower-case name>" (defaults when there is none) the first time.
    static std::shared_ptr<SimulatedNetwork> Open(const std::string& name);
    // Creates (or replaces) the network with a given behaviour: tests.
    static std::shared_ptr<SimulatedNetwork> OpenWith(const std::string& name, const NetworkBehaviour& behaviour);
    static std::vector<std::shared_ptr<SimulatedNetwork>> All();
    // Calls fn(SimulatedNetwork&) for every running network, outside the registry's lock; unlike All() it
    // allocates nothing for the few networks a game runs (the per-frame walks use it).
    template <typename Fn>
    static void ForEach(Fn&& fn) {
        ForEach([](SimulatedNetwork& n, void* f) { (*static_cast<std::remove_reference_t<Fn>*>(f))(n); }, &fn);
    }
    // Main thread, once per frame: every network's clock to `now`.
    static void AdvanceAllTo(double now);
    // Shuts every network down and forgets them (the end of a world).
    static void ShutdownAll();
    // Where callbacks scheduled for the main thread go (the engine's main-thread queue).
    using Poster = std::function<void(Task)>;
    static void SetMainThreadPoster(Poster poster);

    const std::string& name() const { return m_name; }
    const NetworkBehaviour& behaviour() const { return m_behaviour; }  // fixed once started

    // Runs `task` after `delay` seconds of network time, on an SDK thread, or handed to the main thread.
    void After(double delay, Task task, bool onMainThread = false);
    double Now() const;
    void AdvanceTo(double now);
    void Shutdown();

    // Seeded draws.
    double LoadLatency();
    bool Fills();
    std::string NoFillMessage();

    // Nothing scheduled, nothing running, no full-screen ad on screen.
    bool Idle() const;
    // Callbacks delivered so far by each SDK thread.
    std::vector<std::uint64_t> DeliveredPerThread() const;

    // ---- what the network shows ----
    int CreateBanner(bool top);
    void SetBannerLoaded(int banner, bool loaded);
    void SetBannerVisible(int banner, bool visible);
    void DestroyBanner(int banner);
    bool BannerLoaded(int banner) const;
    // Banners that are visible and loaded.
    std::vector<BannerOnScreen> BannersOnScreen() const;
    // Whether one of them is at the top (or bottom) edge.
    bool ShowsBanner(bool top) const;

    // Opens a full-screen ad and returns true; false when one is already on screen (from any network). `onEnd` runs on an SDK
    // thread when it ends: after its duration (completed), or after an early close.
    bool BeginFullScreen(FullScreenKind kind, EndHandler onEnd);
    // Closes the full-screen ad early when its close control shows; returns whether it did.
    bool CloseFullScreen();
    std::optional<FullScreenOnScreen> FullScreen() const;
    // Full-screen ads of a kind that ended so far: played to their end, or closed early.
    std::uint64_t EndedShows(FullScreenKind kind, bool completed) const;

private:
    static void ForEach(void (*visit)(SimulatedNetwork&, void*), void* context);

    struct Scheduled {
        double due;
        std::uint64_t sequence;
        Task task;
        bool main;
        bool operator>(const Scheduled& o) const { return due != o.due ? due > o.due : sequence > o.sequence; }
    };
    // Soonest first: a min-heap kept with std::push_heap / std::pop_heap, so the task due next is moved out
    // (never copied) when it is delivered, and the vector's storage is kept from one callback to the next.
    using Schedule = std::vector<Scheduled>;
    struct Banner {
        bool top = false;
        bool loaded = false;
        bool visible = false;
    };
    struct Showing {
        FullScreenKind kind;
        double start;
        double duration;
        double closableAfter;
        std::uint64_t token;
        EndHandler onEnd;
    };

    void Start(const NetworkBehaviour& behaviour);
    void Work(std::size_t index);
    bool DueLocked() const;
    void EndFullScreen(std::uint64_t token, bool completed);

    const std::string m_name;
    NetworkBehaviour m_behaviour;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;  // workers: something became due, or stop
    std::condition_variable m_idle;  // lockstep frame: a callback finished
    Schedule m_queue;  // a heap (see Schedule)
    std::uint64_t m_sequence = 0;
    double m_now = 0;
    int m_running = 0;
    bool m_advancing = false;  // lockstep: the main thread waits in AdvanceTo, so SDK threads may run
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
    std::unique_ptr<std::uint64_t[]> m_delivered;  // per thread, written under m_mutex
    std::mt19937_64 m_random;
    std::map<int, Banner> m_banners;
    int m_nextBanner = 1;
    std::optional<Showing> m_showing;
    std::uint64_t m_nextShow = 1;
    std::uint64_t m_ended[3][2] = {};  // [kind][completed]
};

}  // namespace ads
