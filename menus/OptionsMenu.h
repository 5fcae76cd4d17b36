#pragma once
// The options page: the three volumes (through the level-progress GameManager: moved sliders apply at once,
// the page writes them to the save when it closes), the graphics quality, the look sensitivity and the
// post-processing switch (straight into the preference store), and starting the tutorial again.
//
// Quality with nothing stored is High (index 2) in both the drop-down and the engine. The stored quality is
// also applied when the page is created, so the game starts at the player's choice.
#include "menus/MainMenu.h"

namespace engine {
class Dropdown;
class Slider;
class Toggle;
}  // namespace engine

namespace TowerDefense::UI {

class OptionsMenu : public Core::UI::SimpleMainMenuPage {
public:
    static constexpr int k_DefaultQuality = 2;

    engine::Ref<engine::Slider> masterSlider;
    engine::Ref<engine::Slider> sfxSlider;
    engine::Ref<engine::Slider> musicSlider;
    engine::Ref<engine::Slider> touchSensitivitySlider;
    engine::Ref<engine::Dropdown> quailtyDropDown;
    engine::Ref<engine::Toggle> postProcessingToggle;  // shows the stored switch when the page opens

    void OnCreate() override;
    void Show() override;
    void Hide() override;

    void UpdateVolumes();
    void GetSliderVolumes(float& masterVolume, float& sfxVolume, float& musicVolume) const;
    void LookSensitivity(float value);
    void PostProcessingToggle(bool value);
    void QuailtySettings(int value);
    // The tutorial teaches from its first step again the next time the story starts.
    void ResetTutorial();

    static int StoredQuality();
};

}  // namespace TowerDefense::UI
