#pragma once
// Plays the node animation of the model its object's MeshRenderer draws (a dragon's wing beat, an enemy's walk, an
// explosion's burst): which clip, how fast, looping or once, and a short blend when the clip changes. Game code
// picks the clip (Play) and the rate (`speed`) from its own state; the window poses the model from `clip` at
// `time()`, blended with the clip before it while `blend()` is below 1. Headless it only keeps the time, in scaled
// seconds, so a paused game holds every pose. Without one, a model loops its first clip from a moment of its own.
#include <string>

#include "platform/engine/Component.h"

namespace engine {

class ModelAnimator : public Component {
public:
    // Settings.
    std::string clip;             // the clip playing; empty: the model's first
    float speed = 1;              // playback rate: 0 holds the pose, 2 plays twice as fast
    bool loop = true;             // false: plays once and holds its last pose (a burst, a landing)
    float crossFade = 0.25f;      // seconds over which a newly chosen clip takes over from the one before
    bool restartOnEnable = true;  // an object taken from a pool starts its clip from the beginning

    // Switches to clip `name`, from its start, blending out of the current one over `crossFade`; nothing happens
    // when it is already the clip playing.
    void Play(const std::string& name);
    // The current clip from its start, without blending.
    void Restart();

    void OnEnable() override;
    void OnUpdate() override;

    // Seconds played of the current clip (not wrapped: the window wraps a looping clip by its own length).
    float time() const { return m_time; }
    // The clip being blended out, its time, and the current clip's weight (1 once the blend is over).
    const std::string& previousClip() const { return m_previous; }
    float previousTime() const { return m_previousTime; }
    float blend() const;

private:
    float m_time = 0;
    std::string m_previous;
    float m_previousTime = 0;
    float m_fadeElapsed = 0;
    bool m_fading = false;
};

}  // namespace engine
