#pragma once
// The wave controls players of the genre expect: the game-speed button (1x, 2x, 3x; pausing stays GameUI's),
// the preview of the next wave's enemies, and the button that starts the waves and, once spawning runs, calls
// the next wave early.
#include <string>
#include <vector>

#include "core/utilities/LabelLine.h"
#include "platform/engine/Engine.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace TowerDefense::UI {

class GameSpeedControl : public engine::Component {
public:
    // Settings.
    std::vector<float> speeds{1, 2, 3};
    engine::Ref<engine::Text> label;  // shows "2x"

    float currentSpeed() const;
    // The next speed of the list, after the last the first.
    void NextSpeed();
    void OnStart() override;

private:
    void Apply();
    int m_Index = 0;
    Core::Utilities::LabelLine m_Label;
};

class NextWavePreview : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::Text> display;
    std::string nextFormat = "NEXT: {0}";
    std::string lastWaveText = "LAST WAVE";

    // "3 Grunt, 1 Flyer": the enemies of the wave that starts next, by kind in the order they first appear.
    std::string NextWaveText() const;
    void OnUpdate() override;

private:
    // The index of the wave that starts next (-1 without a level).
    int NextWaveIndex() const;
    std::string WaveText(int index) const;

    int m_ShownFor = -2;  // the wave and level state the text was made for
    // What the display shows for each wave coming next, made once: a new wave's text is copied, not built.
    std::vector<std::string> m_Shown;
};

class WaveStartButton : public engine::Component {
public:
    // Settings.
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> label;
    std::string startText = "START WAVES";
    std::string nextText = "NEXT WAVE";

    // Building: starts the waves; while spawning with a wave still to come: starts it now. Bound to the button.
    void Press();
    void OnUpdate() override;
};

}  // namespace TowerDefense::UI
