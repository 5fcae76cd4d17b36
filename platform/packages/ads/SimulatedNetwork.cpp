/*
 * Runs simulated ad networks whose callbacks fire on worker threads, against a clock that moves
 * only when a frame advances it. Opening a network reads its behaviour, starts its workers and
 * registers it by name; After then puts tasks on a heap ordered by due time, AdvanceTo moves the
 * clock, and Work takes out and delivers what has become due. A full-screen show uses the same
 * path: its end is a scheduled task that carries the show's token. Each network's state is guarded
 * by its own mutex and the registry by another; the two are not held together, and callbacks run
 * with neither.
 */
#include "platform/packages/ads/SimulatedNetwork.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace ads {
namespace {

// The map shares ownership, so a network taken from it outlives its removal for as long as a
// caller holds the pointer.
struct NetworkRegistry {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<SimulatedNetwork>> networks;
    // Shared, so that a callback thread takes it out of the lock with a count instead of copying the function.
    std::shared_ptr<const SimulatedNetwork::Poster> poster;
};

// Room for the callbacks a network has scheduled at once, made when it starts: a game's loads, shows and ad
// events stay well under it, so scheduling one does not grow the schedule in play.
constexpr std::size_t k_ScheduledReserved = 64;

// Built on first use, which the language makes thread-safe, so callers do not depend on the order
// of static initialization.
NetworkRegistry& TheNetworkRegistry() {
    static NetworkRegistry registry;
    return registry;
}

// The lower-cased name picks the asset: "EngineAds" is looked up as "ads/engineads.json" and
// loaded as "ads/engineads". With no current world the defaults apply too.
NetworkBehaviour BehaviourFromAssets(const std::string& name) {
    std::string path = "ads/" + name;
    // Taking the character as unsigned char matters: std::tolower is undefined for negative
    // values, which a plain char can hold.
    std::transform(path.begin(), path.end(), path.begin(), [](unsigned char c) { return std::tolower(c); });
    engine::World* world = engine::World::CurrentOrNull();
    if (world && world->FindContent("assets", path + ".json")) {
        // A broken asset is a content error: it propagates like any other load error.
        return world->assets().Load<NetworkSettings>(path)->behaviour;
    }
    engine::Log::Debug(engine::Str(name, " SDK: no asset @", path, ", default behaviour"));
    return NetworkBehaviour{};
}

}  // namespace

const char* ToString(FullScreenKind kind) {
    switch (kind) {
        case FullScreenKind::Interstitial: return "interstitial";
        case FullScreenKind::Rewarded: return "rewarded";
        case FullScreenKind::AppOpen: return "app-open";
    }
    return "interstitial";
}

SimulatedNetwork::SimulatedNetwork(std::string name) : m_name(std::move(name)) {}

SimulatedNetwork::~SimulatedNetwork() { Shutdown(); }

std::shared_ptr<SimulatedNetwork> SimulatedNetwork::Find(const std::string& name) {
    NetworkRegistry& r = TheNetworkRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.networks.find(name);
    return it == r.networks.end() ? nullptr : it->second;
}

// An existing network is returned as it is, so a changed asset has no effect until the entry is
// replaced or removed.
std::shared_ptr<SimulatedNetwork> SimulatedNetwork::Open(const std::string& name) {
    if (auto existing = Find(name)) return existing;
    return OpenWith(name, BehaviourFromAssets(name));
}

std::shared_ptr<SimulatedNetwork> SimulatedNetwork::OpenWith(const std::string& name,
                                                             const NetworkBehaviour& behaviour) {
    auto network = std::make_shared<SimulatedNetwork>(name);
    // Started before it is registered, so Find on another thread cannot return a network without
    // workers.
    network->Start(behaviour);
    std::shared_ptr<SimulatedNetwork> replaced;
    {
        NetworkRegistry& r = TheNetworkRegistry();
        std::lock_guard lock(r.mutex);
        replaced = std::exchange(r.networks[name], network);
    }
    // Outside the registry lock, because Shutdown joins workers and a worker handing over a
    // main-thread task needs that lock to finish.
    if (replaced) replaced->Shutdown();
    return network;
}

std::vector<std::shared_ptr<SimulatedNetwork>> SimulatedNetwork::All() {
    NetworkRegistry& r = TheNetworkRegistry();
    std::lock_guard lock(r.mutex);
    std::vector<std::shared_ptr<SimulatedNetwork>> out;
    for (auto& [name, network] : r.networks) out.push_back(network);
    return out;
}

// The copied pointers keep each network alive during its visit, even if it leaves the registry
// meanwhile. With ten networks, eight go into the array and two into the vector.
void SimulatedNetwork::ForEach(void (*visit)(SimulatedNetwork&, void*), void* context) {
    // Copied under the lock (a visit may open a network), into a small array: no allocation for a few networks.
    constexpr std::size_t k_FewNetworks = 8;
    std::array<std::shared_ptr<SimulatedNetwork>, k_FewNetworks> few;
    std::vector<std::shared_ptr<SimulatedNetwork>> more;
    std::size_t count = 0;
    {
        NetworkRegistry& r = TheNetworkRegistry();
        std::lock_guard lock(r.mutex);
        for (auto& [name, network] : r.networks) {
            if (count < k_FewNetworks) few[count] = network;
            else more.push_back(network);
            ++count;
        }
    }
    for (std::size_t i = 0; i < std::min(count, k_FewNetworks); ++i) visit(*few[i], context);
    for (const auto& network : more) visit(*network, context);
}

// Networks advance one after another in name order. In lockstep, a callback of the first that
// schedules on the second still measures its delay from the second's previous frame time.
void SimulatedNetwork::AdvanceAllTo(double now) {
    ForEach([now](SimulatedNetwork& network) { network.AdvanceTo(now); });
}

void SimulatedNetwork::ShutdownAll() {
    std::map<std::string, std::shared_ptr<SimulatedNetwork>> networks;
    {
        NetworkRegistry& r = TheNetworkRegistry();
        std::lock_guard lock(r.mutex);
        // Emptying the registry first lets the joins below run without its lock, and Find returns
        // null from here on.
        networks.swap(r.networks);
    }
    for (auto& [name, network] : networks) network->Shutdown();
}

// An empty poster clears the current one; main-thread tasks that come due after that are dropped.
void SimulatedNetwork::SetMainThreadPoster(Poster poster) {
    auto shared = poster ? std::make_shared<const Poster>(std::move(poster)) : nullptr;
    NetworkRegistry& r = TheNetworkRegistry();
    std::lock_guard lock(r.mutex);
    r.poster = std::move(shared);
}

void SimulatedNetwork::Start(const NetworkBehaviour& behaviour) {
    m_behaviour = behaviour;
    m_behaviour.callbackThreads = std::clamp(m_behaviour.callbackThreads, 1, 8);
    m_behaviour.fillRate = std::clamp(m_behaviour.fillRate, 0.0f, 1.0f);
    m_behaviour.loadSecondsMin = std::max(0.0f, m_behaviour.loadSecondsMin);
    // Keeps the range valid for the random draw: a minimum of 2.0 with a maximum of 0.5 becomes a
    // fixed latency of 2.0.
    m_behaviour.loadSecondsMax = std::max(m_behaviour.loadSecondsMin, m_behaviour.loadSecondsMax);
    m_random.seed(m_behaviour.seed);
    m_queue.reserve(k_ScheduledReserved);
    // Delays must count from the world's present time. In a world at 30 s, a 0.5 s delay is due at
    // 30.5; from a clock left at zero it would be due on the very next frame.
    if (engine::World* world = engine::World::CurrentOrNull()) m_now = world->time().unscaledTime;
    auto count = static_cast<std::size_t>(m_behaviour.callbackThreads);
    // The counters must exist, zeroed, before the first worker starts, since each worker writes to
    // its own slot.
    m_delivered = std::make_unique<std::uint64_t[]>(count);
    for (std::size_t i = 0; i < count; ++i) m_threads.emplace_back([this, i] { Work(i); });
}

// Empty tasks, and those scheduled after shutdown has begun, are dropped silently; a negative
// delay counts as zero. The sequence number breaks ties, so two tasks due at 12.0 are taken out in
// the order they were scheduled.
void SimulatedNetwork::After(double delay, Task task, bool onMainThread) {
    if (!task) return;
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
        m_queue.push_back(Scheduled{m_now + std::max(0.0, delay), ++m_sequence, std::move(task), onMainThread});
        std::push_heap(m_queue.begin(), m_queue.end(), std::greater<>{});
    }
    m_wake.notify_one();
}

double SimulatedNetwork::Now() const {
    std::lock_guard lock(m_mutex);
    return m_now;
}

// The caller holds m_mutex. The heap's front has the earliest due time, so looking at it alone is
// enough; a task due exactly now counts as due.
bool SimulatedNetwork::DueLocked() const { return !m_queue.empty() && m_queue.front().due <= m_now; }

void SimulatedNetwork::AdvanceTo(double now) {
    std::unique_lock lock(m_mutex);
    // An earlier time leaves the clock where it is, so elapsed times never shrink.
    m_now = std::max(m_now, now);
    // Callback threads wait only for a due task: when none is due and none runs, waking them every frame would
    // cost a broadcast and a futile wake-up per thread per frame, and change nothing.
    if (m_running == 0 && !DueLocked()) return;
    if (!m_behaviour.lockstep) {
        m_wake.notify_all();
        return;
    }
    m_advancing = true;
    m_wake.notify_all();
    // The wait also covers tasks that callbacks add: at clock 10.0, a callback scheduling with no
    // delay gets that task delivered in this same call, while one with a delay of 0.1 waits for a
    // later frame. A callback must therefore not block on the main thread, which is held here in
    // lockstep.
    m_idle.wait(lock, [&] { return m_stopping || m_threads.empty() || (m_running == 0 && !DueLocked()); });
    m_advancing = false;
}

void SimulatedNetwork::Work(std::size_t index) {
    std::unique_lock lock(m_mutex);
    for (;;) {
        // In lockstep a due task is not enough: the frame must be waiting in AdvanceTo and no
        // other callback may be running. This keeps delivery serial, whatever the number of
        // threads.
        m_wake.wait(lock, [&] { return m_stopping || (DueLocked() && (!m_behaviour.lockstep || (m_advancing && m_running == 0))); });
        if (m_stopping) return;
        std::pop_heap(m_queue.begin(), m_queue.end(), std::greater<>{});
        Scheduled next = std::move(m_queue.back());
        m_queue.pop_back();
        // Counted before the lock is released; otherwise AdvanceTo could see an empty queue and
        // return while this task still runs.
        ++m_running;
        // Tasks may call After and other methods that take m_mutex, which is not recursive.
        lock.unlock();
        if (next.main) {
            std::shared_ptr<const Poster> poster;
            {
                NetworkRegistry& r = TheNetworkRegistry();
                std::lock_guard registryLock(r.mutex);
                poster = r.poster;
            }
            if (poster) (*poster)(std::move(next.task));
        } else {
            next.task();
        }
        next.task = nullptr;  // whatever the task holds is released on this thread, without the lock
        lock.lock();
        // A task passed to the poster counts as delivered at the handover, not when the main
        // thread runs it.
        ++m_delivered[index];
        --m_running;
        m_idle.notify_all();
        // Workers that found m_running above zero went back to sleep; they must test their
        // condition again for the next due task.
        if (m_behaviour.lockstep) m_wake.notify_all();
    }
}

// A callback already running on another thread is finished before the join returns. The stop flag
// is never reset, so a network cannot be started again.
void SimulatedNetwork::Shutdown() {
    {
        std::lock_guard lock(m_mutex);
        // Set under the lock, so a worker cannot test the flag, miss the notification and then
        // sleep on.
        m_stopping = true;
    }
    m_wake.notify_all();
    m_idle.notify_all();
    for (auto& t : m_threads)
        if (t.joinable() && t.get_id() != std::this_thread::get_id()) t.join();
    Schedule dropped;
    std::optional<Showing> showing;
    {
        std::lock_guard lock(m_mutex);
        dropped.swap(m_queue);
        showing.swap(m_showing);
    }
    // Dropped callbacks are destroyed here, outside the lock.
}

// The draws share one generator, which is not thread-safe, hence the lock. Results repeat for a
// seed only if the draws are made in the same order.
double SimulatedNetwork::LoadLatency() {
    std::lock_guard lock(m_mutex);
    std::uniform_real_distribution<double> d(m_behaviour.loadSecondsMin, m_behaviour.loadSecondsMax);
    return d(m_random);
}

bool SimulatedNetwork::Fills() {
    std::lock_guard lock(m_mutex);
    // The draw lies in [0, 1), so the strict comparison makes a rate of 1 always fill and a rate
    // of 0 never.
    return std::uniform_real_distribution<double>(0.0, 1.0)(m_random) < m_behaviour.fillRate;
}

std::string SimulatedNetwork::NoFillMessage() {
    std::lock_guard lock(m_mutex);
    if (m_behaviour.noFillMessages.empty()) return "No fill.";
    // Both bounds are inclusive: three messages give indices 0 to 2. An empty list has returned
    // above without using up a draw.
    std::uniform_int_distribution<std::size_t> d(0, m_behaviour.noFillMessages.size() - 1);
    return m_behaviour.noFillMessages[d(m_random)];
}

// After an early close the show's original timer stays queued, so this remains false until that
// time has passed.
bool SimulatedNetwork::Idle() const {
    std::lock_guard lock(m_mutex);
    return m_queue.empty() && m_running == 0 && !m_showing;
}

std::vector<std::uint64_t> SimulatedNetwork::DeliveredPerThread() const {
    std::lock_guard lock(m_mutex);
    return std::vector<std::uint64_t>(m_delivered.get(), m_delivered.get() + m_threads.size());
}

int SimulatedNetwork::CreateBanner(bool top) {
    std::lock_guard lock(m_mutex);
    int id = m_nextBanner++;
    m_banners[id].top = top;
    return id;
}

// An unknown or destroyed id is ignored; the lookup by find does not bring the banner back, as
// indexing would.
void SimulatedNetwork::SetBannerLoaded(int banner, bool loaded) {
    std::lock_guard lock(m_mutex);
    if (auto it = m_banners.find(banner); it != m_banners.end()) it->second.loaded = loaded;
}

void SimulatedNetwork::SetBannerVisible(int banner, bool visible) {
    std::lock_guard lock(m_mutex);
    if (auto it = m_banners.find(banner); it != m_banners.end()) it->second.visible = visible;
}

void SimulatedNetwork::DestroyBanner(int banner) {
    std::lock_guard lock(m_mutex);
    m_banners.erase(banner);
}

bool SimulatedNetwork::BannerLoaded(int banner) const {
    std::lock_guard lock(m_mutex);
    auto it = m_banners.find(banner);
    return it != m_banners.end() && it->second.loaded;
}

bool SimulatedNetwork::ShowsBanner(bool top) const {
    std::lock_guard lock(m_mutex);
    for (const auto& [id, b] : m_banners)
        if (b.visible && b.loaded && b.top == top) return true;
    return false;
}

std::vector<BannerOnScreen> SimulatedNetwork::BannersOnScreen() const {
    std::lock_guard lock(m_mutex);
    std::vector<BannerOnScreen> out;
    for (const auto& [id, b] : m_banners)
        if (b.visible && b.loaded) out.push_back(BannerOnScreen{m_name, b.top});
    return out;
}

bool SimulatedNetwork::BeginFullScreen(FullScreenKind kind, EndHandler onEnd) {
    // One full-screen ad at a time on the screen, whichever network shows it.
    bool otherShows = false;
    // Done before taking this network's mutex, since FullScreen locks the other's; two networks
    // checking each other with their own locks held could deadlock. This network's own show is
    // checked under the lock below.
    ForEach([&](SimulatedNetwork& other) { otherShows = otherShows || (&other != this && other.FullScreen()); });
    if (otherShows) return false;
    double duration = 0, closableAfter = 0;
    std::uint64_t token = 0;
    {
        std::lock_guard lock(m_mutex);
        if (m_showing || m_stopping) return false;
        switch (kind) {
            case FullScreenKind::Interstitial:
                duration = m_behaviour.interstitialSeconds;
                closableAfter = m_behaviour.interstitialCloseAfter;
                break;
            case FullScreenKind::Rewarded:
                duration = m_behaviour.rewardedSeconds;
                closableAfter = m_behaviour.rewardedCloseAfter;
                break;
            case FullScreenKind::AppOpen:
                duration = m_behaviour.appOpenSeconds;
                closableAfter = m_behaviour.appOpenCloseAfter;
                break;
        }
        duration = std::max(0.0, duration);
        token = m_nextShow++;
        // The close time is kept within the show: a 2 s ad with a 3 s close delay becomes closable
        // at 2 s. The duration is raised to zero first because std::clamp needs ordered bounds.
        m_showing = Showing{kind, m_now, duration, std::clamp(closableAfter, 0.0, duration), token, std::move(onEnd)};
    }
    After(duration, [this, token] { EndFullScreen(token, true); });
    return true;
}

bool SimulatedNetwork::CloseFullScreen() {
    std::uint64_t token = 0;
    {
        std::lock_guard lock(m_mutex);
        if (!m_showing || m_now - m_showing->start < m_showing->closableAfter) return false;
        token = m_showing->token;
    }
    After(0, [this, token] { EndFullScreen(token, false); });
    return true;
}

// The token ties an ending to its show. If a 15 s ad is closed at 4 s and another opens at 6 s,
// the first ad's timer still fires at 15 s, finds a different token and leaves the second alone.
void SimulatedNetwork::EndFullScreen(std::uint64_t token, bool completed) {
    EndHandler onEnd;
    {
        std::lock_guard lock(m_mutex);
        // The other way of ending (time up or closed) came first.
        if (!m_showing || m_showing->token != token) return;
        onEnd = std::move(m_showing->onEnd);
        ++m_ended[static_cast<int>(m_showing->kind)][completed ? 1 : 0];
        // Cleared before the handler is called, so the handler can already open the next
        // full-screen ad.
        m_showing.reset();
    }
    if (onEnd) onEnd(completed);
}

std::uint64_t SimulatedNetwork::EndedShows(FullScreenKind kind, bool completed) const {
    std::lock_guard lock(m_mutex);
    return m_ended[static_cast<int>(kind)][completed ? 1 : 0];
}

std::optional<FullScreenOnScreen> SimulatedNetwork::FullScreen() const {
    std::lock_guard lock(m_mutex);
    if (!m_showing) return std::nullopt;
    return FullScreenOnScreen{m_name, m_showing->kind, m_now - m_showing->start, m_showing->duration,
                              m_showing->closableAfter};
}

}  // namespace ads
