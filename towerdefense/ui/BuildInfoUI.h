#pragma once
// The build panel: shown while a tower is being placed, with that tower's stats (through the TowerUI on the
// same object), sliding in and out with its Show and Hide clips.
#include <cstdint>
#include <string>

#include "platform/engine/Engine.h"

namespace engine {
class Canvas;
class LegacyAnimation;
}  // namespace engine
namespace TowerDefense::Towers {
class Tower;
}

namespace TowerDefense::UI {

class TowerUI;

class BuildInfoUI : public engine::Component {
public:
    enum class AnimationState : std::int32_t { Hidden = 0, Showing = 1, Shown = 2, Hiding = 3 };

    // Settings.
    engine::Ref<engine::LegacyAnimation> anim;
    std::string showClipName = "Show";
    std::string hideClipName = "Hide";

    AnimationState state() const { return m_State; }

    virtual void Show(Towers::Tower* controller);
    virtual void Hide();
    // Ends of the clips (their end events).
    void ShowEnd() { m_State = AnimationState::Shown; }
    void HideEnd() { m_State = AnimationState::Hidden; }

    void OnCreate() override;

private:
    // Plays a clip; false when there is no animation or no such clip (the change is then immediate).
    bool PlayClip(const std::string& clip);
    float ClipTime(const std::string& clip) const;

    engine::Ref<TowerUI> m_TowerUI;
    engine::Ref<engine::Canvas> m_Canvas;
    AnimationState m_State = AnimationState::Hidden;
};

}  // namespace TowerDefense::UI
