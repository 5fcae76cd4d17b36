/*
 * Turns the voices that the engine's audio sources report into voices of the audio output, one
 * Sync per frame. Sync takes the listener from the main camera, then has SyncVoice match each
 * reported voice to a record in m_playing or start a new one, and at the end stops and drops the
 * records nobody reported. Those records carry the state between frames and answer VoiceOf and
 * StereoOf. FileFor and MixerGain supply the file and the volume factor.
 */
#include "app/frontend/SoundBridge.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>

#include "app/frontend/AudioOutput.h"
#include "platform/audio/Audio.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace app::frontend {
namespace {

std::string LowerMixerName(std::string s) {
    // The lambda takes unsigned char because std::tolower is undefined for the negative values a
    // plain char can hold.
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
        // With the error_code overloads, a failure while listing ends the scan of this folder only
        // and throws nothing.
        for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
            std::ifstream in(it->path());
            // With exceptions off, a malformed file parses to a discarded value, which is_object()
            // then turns down.
            engine::Json doc = engine::Json::parse(in, nullptr, false);
            if (doc.is_object() && doc.value("type", "") == "AudioMixer") {
                // The store is asked by path relative to assets/, with no extension and with
                // forward slashes: assets/mix/Main.json is noted as "mix/Main".
                std::string path = std::filesystem::relative(it->path(), folder, ec).replace_extension().generic_string();
                if (!ec) m_mixerPaths.push_back(path);
            }
        }
    }
}

float SoundBridge::GainOf(float decibels) {
    // 20 dB is a factor of ten in amplitude: 0 dB gives 1, -20 dB gives 0.1. Values above 0 dB
    // give more than 1, so SyncVoice clamps the final volume.
    if (decibels <= -80.0f) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

// Multiplies the matching parameters of every mixer loaded so far. For group "SFX", MasterVolume
// at -20 dB and SFXVolume at -20 dB give 0.1 * 0.1 = 0.01. A parameter that matches both ways
// counts once, a source without a group gets the master ones only, and with no mixer loaded the
// gain is 1.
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

// The answer is kept per clip and variant, an empty one too, so the disk is searched once and a
// file added later is not noticed.
std::filesystem::path SoundBridge::FileFor(const engine::AudioClip& clip, int variant) const {
    const auto key = std::make_pair(&clip, variant);
    if (auto it = m_files.find(key); it != m_files.end()) return it->second;
    std::vector<std::filesystem::path> candidates;
    if (!clip.file.empty()) candidates.push_back(std::filesystem::path(clip.file));
    if (!clip.assetPath().empty()) {
        std::filesystem::path asset(clip.assetPath());
        // The bare name goes first and must be taken before the next push, which changes `asset`
        // in place: "ui/click" tries "click.ogg", then "ui/click.ogg".
        candidates.push_back(asset.filename().replace_extension(".ogg"));
        candidates.push_back(asset.replace_extension(".ogg"));
    }
    if (variant > 0)
        for (auto& c : candidates) {
            const std::string ext = c.extension().string();
            // Variants count from 0 but file names from 1, so variant 1 of "ui/click.ogg" is
            // "ui/click_2.ogg"; the folder part stays.
            c.replace_filename(c.stem().string() + "_" + std::to_string(variant + 1) + ext);
        }
    std::filesystem::path found;
    // The name outranks the folder: an earlier candidate in the last folder wins over a later
    // candidate in the first.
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
    m_files[key] = found;
    return found;
}

// Passes over silent records (voice 0) and returns the first match if the clip plays several
// times. The pointer leads into m_playing, so don't hold it across a Sync.
const SoundBridge::Playing* SoundBridge::Find(const engine::AudioSource& source, const engine::AudioClip& clip) const {
    auto it = m_playing.find(source.GetInstanceID());
    if (it == m_playing.end()) return nullptr;
    for (const auto& p : it->second)
        if (p.clip == &clip && p.voice) return &p;
    return nullptr;
}

std::uint64_t SoundBridge::VoiceOf(const engine::AudioSource& source, const engine::AudioClip& clip) const {
    const Playing* p = Find(source, clip);
    return p ? p->voice : 0;
}

engine::StereoGains SoundBridge::StereoOf(const engine::AudioSource& source, const engine::AudioClip& clip) const {
    const Playing* p = Find(source, clip);
    return p ? p->stereo : engine::StereoGains{};
}

void SoundBridge::SyncVoice(std::vector<Playing>& list, const engine::AudioSource::Voice& v, const Placement& where,
                            double now) {
    if (!v.clip) return;
    // The start time identifies a voice across frames: at 12.5 s with 2.0 s played it is 10.5, and
    // still 10.5 a frame later. A restart at 12.5 s moves it to 12.5, far beyond k_SameVoice, so
    // it gets a new record and the old one is stopped.
    const double startedAt = now - v.time;
    const engine::StereoGains stereo =
        m_hasListener ? engine::SpatialGains(m_listener, where.position, where.spatial) : engine::StereoGains{};
    const float volume = std::clamp(where.volume * v.volume, 0.0f, 1.0f);
    // Skipping records already seen lets two voices of one clip begun together claim a record
    // each.
    auto match = std::find_if(list.begin(), list.end(), [&](const Playing& p) {
        return !p.seen && p.clip == v.clip && p.main == v.main && std::abs(p.startedAt - startedAt) < k_SameVoice;
    });
    if (match != list.end()) {
        match->seen = true;
        if (match->voice) {
            m_output.SetVolume(match->voice, volume);
            if (!(match->stereo == stereo)) m_output.SetPanning(match->voice, stereo.left, stereo.right);
        }
        match->stereo = stereo;
        return;
    }
    Playing p;
    p.clip = v.clip;
    p.main = v.main;
    p.loop = v.loop;
    p.startedAt = startedAt;
    p.stereo = stereo;
    p.seen = true;
    std::filesystem::path file = FileFor(*v.clip, v.variant);
    if (file.empty() && v.variant > 0) file = FileFor(*v.clip);  // a take missing: the first one
    if (!file.empty()) p.voice = m_output.Play(file, volume, v.loop, v.clip->streaming, stereo.left, stereo.right);
    // The level is checked first so that the text is not built when nobody will read it.
    if (engine::Log::MinimumLevel() <= engine::LogLevel::Debug) {
        const bool placed = where.spatial.spatialBlend > 0 && m_hasListener;
        engine::Log::Debug(file.empty() ? engine::Str("Sound ", v.clip->name(), ": no file, silent")
                                        : engine::Str("Sound ", v.clip->name(), ": ", file.filename().string(),
                                                      " at volume ", volume,
                                                      placed ? engine::Str(", ears ", stereo.left, " / ", stereo.right) : "",
                                                      " on ", where.name ? *where.name : std::string(),
                                                      p.voice ? "" : ", not playing"));
    }
    // A silent sound needs its record too: without one, the next Sync would find no match and
    // start and log it again every frame.
    list.push_back(p);  // no file: silent, not an error
}

void SoundBridge::Sync(engine::World& world) {
    const double now = world.time().unscaledTime;
    engine::Camera* camera = engine::Camera::main();
    m_hasListener = camera != nullptr;
    if (camera) m_listener = {camera->transform().position(), camera->transform().right().normalized()};
    for (auto& [source, list] : m_playing)
        for (auto& p : list) p.seen = false;
    for (engine::AudioSource* source : world.FindObjectsOfType<engine::AudioSource>()) {
        // A source's own clip is loaded when the source is first seen (the scene's start), not when it first
        // plays: a button's first click must not stall the frame it is heard in.
        if (source->clip && m_prepared.insert(source->clip).second)
            for (int k = 0; k < std::max(1, source->clip->variants); ++k) {
                // max(1, ...) still loads the plain file of a clip that states no variants.
                const std::filesystem::path file = FileFor(*source->clip, k);
                if (!file.empty()) m_output.Prepare(file, source->clip->streaming);
            }
        // Skips idle sources before operator[] would create an empty list for them.
        if (source->voices().empty() && !m_playing.contains(source->GetInstanceID())) continue;
        auto& list = m_playing[source->GetInstanceID()];
        // Muting only zeroes the volume; the voice runs on and is heard again from where it has
        // got to.
        Placement where;
        where.volume = source->mute ? 0.0f : source->volume * MixerGain(world, source->outputMixerGroup);
        where.position = source->transform().position();
        where.spatial = source->spatial();
        where.name = &source->gameObject().name();
        for (const auto& v : source->voices()) SyncVoice(list, v, where, now);
    }
    if (auto* playout = world.System<engine::AudioPlayout>())
        for (const auto& e : playout->entries()) {
            Placement where;
            where.volume = e.volume * MixerGain(world, e.outputMixerGroup);
            where.position = e.position;
            where.spatial = e.spatial;
            where.name = &e.sourceName;
            // Filed under the original source's id, so a sound handed over finds its old record
            // and goes on instead of starting anew.
            SyncVoice(m_playing[e.sourceId], e.voice, where, now);
        }
    // This sweep must follow both loops above, or sounds not yet marked as seen would be cut off.
    for (auto it = m_playing.begin(); it != m_playing.end();) {
        auto& list = it->second;
        // A sound its source stopped before its end stops (loops with it); one that ran its length is left to
        // the output, a buffer behind, which ends it itself.
        for (const auto& p : list) {
            if (p.seen || !p.voice) continue;
            // A 3 s clip started at 10 s counts as finished from 12.9 s on; dropped at 12 s, it is
            // stopped.
            const bool ranItsLength = !p.loop && now - p.startedAt >= p.clip->length - k_SameVoice;
            if (!ranItsLength) m_output.Stop(p.voice);
        }
        std::erase_if(list, [](const Playing& p) { return !p.seen; });
        it = list.empty() ? m_playing.erase(it) : std::next(it);
    }
}

}  // namespace app::frontend
