#include "app/frontend/SoundBridge.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "app/frontend/AudioOutput.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"

namespace app::frontend {
namespace {

std::string LowerMixerName(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Two sightings of one engine voice differ by float rounding only; a restarted clip jumps back to time 0.
constexpr double k_SameVoice = 0.1;

}  // namespace

SoundBridge::SoundBridge(AudioOutput& output, const std::vector<std::filesystem::path>& dataFolders)
    : m_output(output) {
    // The asset store loads assets on demand and cannot list them: note which asset files are mixers, then ask
    // the store each frame whether the game has loaded them.
    for (const auto& data : dataFolders) {
        m_audioFolders.push_back(data / "audio");
        const std::filesystem::path folder = data / "assets";
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) continue;
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
            std::ifstream in(it->path());
            engine::Json doc = engine::Json::parse(in, nullptr, false);
            if (doc.is_object() && doc.value("type", "") == "AudioMixer") {
                std::string path = std::filesystem::relative(it->path(), folder, ec).replace_extension().generic_string();
                if (!ec) m_mixerPaths.push_back(path);
            }
        }
    }
}

float SoundBridge::GainOf(float decibels) {
    if (decibels <= -80.0f) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

float SoundBridge::MixerGain(engine::World& world, const std::string& group) const {
    float gain = 1.0f;
    const std::string lowGroup = LowerMixerName(group);
    for (const auto& path : m_mixerPaths) {
        auto* mixer = dynamic_cast<engine::AudioMixer*>(world.assets().Find(path));
        if (!mixer) continue;
        for (const auto& p : mixer->parameters) {
            std::string name = LowerMixerName(p.name);
            // "MasterVolume" scales everything; "SFXVolume" the sources routed to the "SFX" group.
            bool applies = name.find("master") != std::string::npos ||
                           (!lowGroup.empty() && name.rfind(lowGroup, 0) == 0);
            if (applies) gain *= GainOf(p.value);
        }
    }
    return gain;
}

std::filesystem::path SoundBridge::FileFor(const engine::AudioClip& clip) const {
    if (auto it = m_files.find(&clip); it != m_files.end()) return it->second;
    std::vector<std::filesystem::path> candidates;
    if (!clip.file.empty()) candidates.push_back(std::filesystem::path(clip.file));
    if (!clip.assetPath().empty()) {
        std::filesystem::path asset(clip.assetPath());
        candidates.push_back(asset.filename().replace_extension(".ogg"));
        candidates.push_back(asset.replace_extension(".ogg"));
    }
    std::filesystem::path found;
    for (const auto& c : candidates) {
        // Names come from data files: only relative paths that stay inside the audio folder.
        if (c.is_absolute() || c.generic_string().find("..") != std::string::npos) continue;
        for (const auto& folder : m_audioFolders) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(folder / c, ec)) {
                found = folder / c;
                break;
            }
        }
        if (!found.empty()) break;
    }
    m_files[&clip] = found;
    return found;
}

std::uint64_t SoundBridge::VoiceOf(const engine::AudioSource& source, const engine::AudioClip& clip) const {
    auto it = m_playing.find(&source);
    if (it == m_playing.end()) return 0;
    for (const auto& p : it->second)
        if (p.clip == &clip && p.voice) return p.voice;
    return 0;
}

void SoundBridge::Sync(engine::World& world) {
    const double now = world.time().unscaledTime;
    for (auto& [source, list] : m_playing)
        for (auto& p : list) p.seen = p.sourceFound = false;
    for (engine::AudioSource* source : world.FindObjectsOfType<engine::AudioSource>()) {
        auto& list = m_playing[source];
        for (auto& p : list) p.sourceFound = true;
        // A source's own clip is loaded when the source is first seen (the scene's start), not when it first
        // plays: a button's first click must not stall the frame it is heard in.
        if (source->clip && m_prepared.insert(source->clip).second) {
            const std::filesystem::path file = FileFor(*source->clip);
            if (!file.empty()) m_output.Prepare(file, source->clip->streaming);
        }
        const float base = source->mute ? 0.0f : source->volume * MixerGain(world, source->outputMixerGroup);
        for (const auto& v : source->voices()) {
            if (!v.clip) continue;
            const double startedAt = now - v.time;
            auto match = std::find_if(list.begin(), list.end(), [&](const Playing& p) {
                return !p.seen && p.clip == v.clip && p.main == v.main && std::abs(p.startedAt - startedAt) < k_SameVoice;
            });
            const float volume = std::clamp(base * v.volume, 0.0f, 1.0f);
            if (match != list.end()) {
                match->seen = true;
                if (match->voice) m_output.SetVolume(match->voice, volume);
                continue;
            }
            Playing p;
            p.clip = v.clip;
            p.main = v.main;
            p.loop = v.loop;
            p.startedAt = startedAt;
            p.seen = p.sourceFound = true;
            std::filesystem::path file = FileFor(*v.clip);
            if (!file.empty()) p.voice = m_output.Play(file, volume, v.loop, v.clip->streaming);
            if (engine::Log::MinimumLevel() <= engine::LogLevel::Debug)
                engine::Log::Debug(file.empty() ? engine::Str("Sound ", v.clip->name(), ": no file, silent")
                                                : engine::Str("Sound ", v.clip->name(), ": ", file.filename().string(),
                                                              " at volume ", volume, p.voice ? "" : ", not playing"));
            list.push_back(p);  // no file: silent, not an error
        }
    }
    for (auto it = m_playing.begin(); it != m_playing.end();) {
        auto& list = it->second;
        // A sound the source stopped before its end stops. One whose source went away (a button's scene left, a
        // projectile returned to its pool) plays to its end, as a listener expects, and so does one the engine
        // let run its length (the output, a buffer behind, ends it itself); loops end with their source.
        for (const auto& p : list) {
            if (p.seen || !p.voice) continue;
            const bool ranItsLength = !p.loop && now - p.startedAt >= p.clip->length - k_SameVoice;
            if (p.loop || (p.sourceFound && !ranItsLength)) m_output.Stop(p.voice);
        }
        std::erase_if(list, [](const Playing& p) { return !p.seen; });
        it = list.empty() ? m_playing.erase(it) : std::next(it);
    }
}

}  // namespace app::frontend
