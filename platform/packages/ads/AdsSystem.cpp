// The ad networks' part in the frame: their clocks follow the run's unscaled time (before the frame's
// main-thread tasks, where callbacks meant for the main thread arrive), game time stands still while a
// full-screen ad covers the game, and the networks stop with the world.

#include "platform/engine/Time.h"
#include "platform/engine/World.h"
#include "platform/packages/ads/AdScreen.h"
#include "platform/packages/ads/SimulatedNetwork.h"

namespace ads {
namespace {

class AdsSystem : public engine::WorldSystem {
public:
    explicit AdsSystem(engine::World& world) : m_world(world) {
        SimulatedNetwork::SetMainThreadPoster(
            [queue = world.mainThreadQueue()](SimulatedNetwork::Task task) { queue->Post(std::move(task)); });
    }

    ~AdsSystem() override {
        SimulatedNetwork::ShutdownAll();
        SimulatedNetwork::SetMainThreadPoster(nullptr);
    }

    void BeforeFrame() override { SimulatedNetwork::AdvanceAllTo(m_world.time().unscaledTime); }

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
    bool m_paused = false;
    float m_savedTimeScale = 1;
};

BW_WORLD_SYSTEM(AdsSystem, 900);

}  // namespace
}  // namespace ads
