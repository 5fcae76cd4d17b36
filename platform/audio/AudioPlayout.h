#pragma once
// The sounds that play on after their source went away: when an AudioSource is disabled (its object
// deactivated, destroyed, returned to a pool, its scene left) it hands over the voices that do not loop, which
// play to their end here, where the source last was, at its volume and in its mixer group. The front-end plays
// them as it plays sources' voices (keyed by the source's instance id, so a sound it already plays goes on
// uninterrupted); a voice started in the very frame its source went away is heard too.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioSource.h"
#include "platform/engine/World.h"

namespace engine {

class AudioPlayout : public WorldSystem {
public:
    struct Entry {
        AudioSource::Voice voice;
        std::uint64_t sourceId = 0;  // the instance id of the source it came from
        std::string sourceName;      // its object's name (logs)
        Vector3 position;
        SpatialSettings spatial;
        float volume = 1.0f;  // the source's volume, 0 when it was muted
        std::string outputMixerGroup;
        std::uint64_t handedOverFrame = 0;
    };

    explicit AudioPlayout(World& world);
    void TakeOver(const AudioSource& source, const AudioSource::Voice& voice);
    // Oldest first, except that an ended sound's place goes to the newest one.
    std::span<const Entry> entries() const { return {m_entries.data(), m_live}; }
    // Ages the voices in real time (a paused game still hears them end) and drops those that ended.
    void AfterUpdate(float dt) override;

private:
    World& m_world;
    // The first m_live entries play; the rest are kept (with their strings' room) for the next ones, so a warm
    // game hands sounds over without allocating.
    std::vector<Entry> m_entries;
    std::size_t m_live = 0;
};

}  // namespace engine
