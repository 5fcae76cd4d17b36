#pragma once
// Plays named clips of known length, one at a time, and tells the game when a clip ends.
//
// Play(name) starts a clip at normalised time 0; normalised time then advances with scaled time (times the
// clip's speed). When it reaches 1: a `Once` clip stops, a `Loop` clip wraps, a `ClampForever` clip stays at 1
// and keeps playing. Each time a clip reaches its end, its `onEnd` scene event is invoked and, when `endMethod`
// is set, the bindable method of that name is called on every component of this object that has it (the
// clip's end event). Setting a playing clip's normalised time to 1 ends it at the next update.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SceneEvent.h"

namespace engine {

enum class WrapMode { Once, Loop, ClampForever };

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    WrapMode wrapMode = WrapMode::Once;
    float speed = 1.0f;
    std::string endMethod;
    SceneEvent onEnd;
};

class LegacyAnimation : public Component {
public:
    // Settings.
    std::vector<AnimationClip> clips;
    std::string clip;  // the default clip
    bool playAutomatically = false;

    // Starts the named clip (the default clip without a name); false when there is no such clip.
    bool Play(const std::string& name);
    bool Play() { return Play(clip); }
    void Stop();
    bool isPlaying() const { return !m_playing.empty(); }
    bool IsPlaying(const std::string& name) const { return !name.empty() && m_playing == name; }
    const std::string& playingClip() const { return m_playing; }

    // The clip's normalised time (0 when not playing); throws EngineError for an unknown clip.
    float GetNormalizedTime(const std::string& name) const;
    void SetNormalizedTime(const std::string& name, float normalizedTime);
    float GetLength(const std::string& name) const;
    AnimationClip* GetClip(const std::string& name);
    const AnimationClip* GetClip(const std::string& name) const;

    void OnEnable() override;
    void OnUpdate() override;

private:
    const AnimationClip& Require(const std::string& name) const;
    void ReachEnd(const AnimationClip& clip);

    std::string m_playing;
    float m_normalized = 0;
    bool m_heldAtEnd = false;  // a ClampForever clip whose end was reported
    bool m_autoPlayed = false;
};

}  // namespace engine
