// The ad networks' part in the frame: their clocks follow the run's unscaled time, callbacks meant for the
// main thread run at the start of the frame, game time stands still while a full-screen ad covers the game,
// and the networks stop with the world.
#include <deque>
#include <mutex>

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/packages/ads/AdScreen.h"
#include "platform/packages/ads/SimulatedNetwork.h"

namespace ads {
namespace {

class AdsSystem : public engine::WorldSystem {
public:
    explicit AdsSystem(engine::World& world) : m_world(world) {
        SimulatedNetwork::SetMainThreadPoster([this](SimulatedNetwork::Task task) {
            std::lock_guard lock(m_mutex);
            m_mainTasks.push_back(std::move(task));
        });
    }

    ~AdsSystem() override {
        SimulatedNetwork::ShutdownAll();
        SimulatedNetwork::SetMainThreadPoster(nullptr);
    }

    void BeforeFrame() override {
        SimulatedNetwork::AdvanceAllTo(m_world.time().unscaledTime);
        for (;;) {
            SimulatedNetwork::Task task;
            {
                std::lock_guard lock(m_mutex);
                if (m_mainTasks.empty()) break;
                task = std::move(m_mainTasks.front());
                m_mainTasks.pop_front();
            }
            m_world.Guard(nullptr, "ad network callback", task);
        }
    }

    void EndFrame() override {
        // A full-screen ad covers the game as a phone's ad screen does: game time waits until it closes.
        bool covered = AdScreen::FullScreenAd().has_value();
        engine::TimeState& t = m_world.time();
        if (covered && !m_paused) {
            m_savedTimeScale = t.timeScale;
            t.timeScale = 0;
            m_paused = true;
        } else if (!covered && m_paused) {
            // Code that changed the time scale meanwhile keeps its value.
            if (t.timeScale == 0) t.timeScale = m_savedTimeScale;
            m_paused = false;
        }
    }

private:
    engine::World& m_world;
    std::mutex m_mutex;
    std::deque<SimulatedNetwork::Task> m_mainTasks;
    bool m_paused = false;
    float m_savedTimeScale = 1;
};

BW_WORLD_SYSTEM(AdsSystem, 900);

}  // namespace
}  // namespace ads
