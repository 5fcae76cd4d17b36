// Every asset a shipped scene or template refers to loads, and every sound among them has a file the window's
// sound bridge finds and its audio output decodes, as long as the clip says it is.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "app/frontend/AudioOutput.h"
#include "app/frontend/SoundBridge.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"

namespace {

namespace fs = std::filesystem;

void CollectAssetRefs(const engine::Json& value, std::set<std::string>& refs) {
    if (value.is_string()) {
        const std::string& s = value.get_ref<const std::string&>();
        if (s.size() > 1 && s[0] == '@') refs.insert(s.substr(1));
    } else if (value.is_structured()) {
        for (const auto& item : value) CollectAssetRefs(item, refs);
    }
}

// Asset references ("@path") of every scene and template file, with the file that names each first.
std::map<std::string, fs::path> ShippedAssetRefs() {
    std::map<std::string, fs::path> refs;
    const fs::path data(BRIMWALD_DATA_DIR);
    for (const char* folder : {"scenes", "prefabs"}) {
        for (const auto& entry : fs::recursive_directory_iterator(data / folder)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            std::set<std::string> found;
            CollectAssetRefs(engine::Json::parse(in), found);
            for (const auto& r : found) refs.emplace(r, entry.path());
        }
    }
    return refs;
}

}  // namespace

TEST(ShippedSounds, EveryReferencedClipHasAFileThatDecodesToItsLength) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    app::frontend::AudioOutput output;
    ASSERT_TRUE(output.available()) << "SDL's dummy audio driver did not open";
    const fs::path data(BRIMWALD_DATA_DIR);
    app::frontend::SoundBridge bridge(output, {data});
    engine::World world;

    std::set<std::string> clips;
    for (const auto& [ref, file] : ShippedAssetRefs()) {
        SCOPED_TRACE("'@" + ref + "' in " + file.string());
        engine::DataAsset* asset = nullptr;
        try {
            asset = world.assets().Load(ref);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "does not load: " << e.what();
            continue;
        }
        auto* clip = dynamic_cast<engine::AudioClip*>(asset);
        if (!clip) continue;
        clips.insert(ref);
        EXPECT_EQ(clip->streaming, ref.rfind("audio/music_", 0) == 0) << "music streams, effects do not";
        EXPECT_GE(clip->variants, 1);
        // Every take of the clip, each as long as the clip says.
        for (int take = 0; take < clip->variants; ++take) {
            const fs::path sound = bridge.FileFor(*clip, take);
            ASSERT_FALSE(sound.empty()) << "no sound file for take " << take + 1 << " under " << (data / "audio");
            // Ogg Vorbis keeps the sounds small; a WAV file slipped in would still play but not fit the budget.
            EXPECT_EQ(sound.extension(), ".ogg") << sound;
            // Music is streamed from its file, effects decoded whole: each as the window will play it.
            const double seconds = output.Prepare(sound, clip->streaming);
            EXPECT_GT(seconds, 0.0) << sound << " does not decode";
            // The engine ends a voice after the clip's length: a wrong length cuts the sound off or leaves a gap.
            EXPECT_NEAR(seconds, clip->length, 0.01) << sound;
        }
    }
    // The shipped game's sounds: menus, levels, towers and end screens all name theirs.
    for (const char* expected : {"audio/click", "audio/music_menu", "audio/music_story", "audio/music_defence",
                                 "audio/music_runner", "audio/music_race", "audio/wing_beat", "audio/hit",
                                 "audio/checkpoint", "audio/pickup", "audio/fireball", "audio/tower_shot",
                                 "audio/explosion", "audio/win", "audio/loss", "audio/dragon_hurt",
                                 "audio/dragon_death", "audio/countdown_beep", "audio/countdown_go",
                                 "audio/tower_build", "audio/tower_upgrade", "audio/tower_sell", "audio/enemy_death"})
        EXPECT_TRUE(clips.count(expected)) << expected << " is referenced by no scene or template";
}
