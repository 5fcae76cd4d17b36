/*
 * Drives a World in fixed-size frames, by count or by elapsed time, and finds fixture and scene
 * files under folders set at compile time.
 */
#include "support/TestWorld.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace testing_support {

TestWorld::TestWorld(float dt, engine::WorldOptions options) : m_dt(dt), m_world(std::move(options)) {}

void TestWorld::Step(int frames) {
    for (int i = 0; i < frames; ++i) m_world.Step(m_dt);
}

void TestWorld::StepSeconds(float seconds) {
    // The end is measured from the current time. The small tolerance keeps rounding in the summed
    // deltas from costing an extra frame; 0.1 s at a delta of 0.0625 still takes two.
    double end = m_world.time().unscaledTime + seconds - 1e-6;
    while (m_world.time().unscaledTime < end) m_world.Step(m_dt);
}

std::string FixturePath(const std::string& relativePath) {
    std::string path = BRIMWALD_FIXTURES_DIR;
    path += '/';
    path += relativePath;
    return path;
}

std::vector<std::string> ShippedSceneNames() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(BRIMWALD_DATA_DIR) / "scenes"))
        if (entry.path().extension() == ".json") names.push_back(entry.path().stem().string());
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

void TestWorld::LoadFixture(const std::string& relativePath) { m_world.LoadSceneNow(FixturePath(relativePath)); }

int EventRecorder::Count(const std::string& label) const {
    return static_cast<int>(std::count(m_events.begin(), m_events.end(), label));
}

}  // namespace testing_support
