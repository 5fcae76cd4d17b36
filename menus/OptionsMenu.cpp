/*
 * Connects the options controls to the level-progress GameManager and the preference store. Show
 * loads the stored values into the controls, slider moves pass through UpdateVolumes, and Hide
 * hands over the final volumes with the save flag set. Quality, sensitivity and post-processing
 * skip that step: their handlers write the preference immediately.
 */
#include "menus/OptionsMenu.h"

#include "core/game/GameManager.h"
#include "core/prefs/PreferenceKeys.h"
#include "platform/services/Application.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace TowerDefense::UI {

using Core::Game::GameManager;
using Core::Prefs::GlobalDefines;
using engine::Preferences;

int OptionsMenu::StoredQuality() { return Preferences::GetInt(GlobalDefines::KEY_QUAILITY, k_DefaultQuality); }

void OptionsMenu::OnCreate() { engine::Application::SetQualityLevel(StoredQuality()); }

void OptionsMenu::GetSliderVolumes(float& masterVolume, float& sfxVolume, float& musicVolume) const {
    // A slider that is not set counts as full volume, 1.0, and UpdateVolumes and Hide both pass
    // that value on.
    masterVolume = masterSlider ? masterSlider->value() : 1.0f;
    sfxVolume = sfxSlider ? sfxSlider->value() : 1.0f;
    musicVolume = musicSlider ? musicSlider->value() : 1.0f;
}

void OptionsMenu::UpdateVolumes() {
    float master = 1, sfx = 1, music = 1;
    GetSliderVolumes(master, sfx, music);
    // The last argument is false here and true in Hide, so dragging a slider changes the sound
    // without writing the save at each step.
    if (GameManager::instanceExists()) GameManager::instance()->SetVolumes(master, sfx, music, false);
}

void OptionsMenu::Show() {
    // Without a GameManager none of the controls are refreshed, including those backed by
    // preferences, but the page is still shown.
    if (GameManager::instanceExists()) {
        float master = 1, sfx = 1, music = 1;
        GameManager::instance()->GetVolumes(master, sfx, music);
        // Without notifying: showing the page changes nothing.
        if (masterSlider) masterSlider->SetValueWithoutNotify(master);
        if (sfxSlider) sfxSlider->SetValueWithoutNotify(sfx);
        if (musicSlider) musicSlider->SetValueWithoutNotify(music);
        const int quality = StoredQuality();
        if (quailtyDropDown) quailtyDropDown->SetValueWithoutNotify(quality);
        // Applied directly because setting the drop-down without notifying does not trigger its
        // change handler.
        engine::Application::SetQualityLevel(quality);
        if (touchSensitivitySlider)
            touchSensitivitySlider->SetValueWithoutNotify(
                Preferences::GetFloat(GlobalDefines::KEY_SENSITIVITY, Core::Prefs::k_LookSensitivityDefault));
        if (postProcessingToggle)
            postProcessingToggle->SetIsOnWithoutNotify(Preferences::GetInt(GlobalDefines::KEY_POSTPROCESSING, 0) != 0);
    }
    SimpleMainMenuPage::Show();
}

void OptionsMenu::Hide() {
    float master = 1, sfx = 1, music = 1;
    // The sliders are the source of the saved volumes, so a value set in the GameManager while the
    // page is open is overwritten here.
    GetSliderVolumes(master, sfx, music);
    if (GameManager::instanceExists()) GameManager::instance()->SetVolumes(master, sfx, music, true);
    SimpleMainMenuPage::Hide();
}

void OptionsMenu::LookSensitivity(float value) { Preferences::SetFloat(GlobalDefines::KEY_SENSITIVITY, value); }

void OptionsMenu::PostProcessingToggle(bool value) {
    // Stored as 1 or 0 to match the non-zero test in Show.
    Preferences::SetInt(GlobalDefines::KEY_POSTPROCESSING, value ? 1 : 0);
}

void OptionsMenu::QuailtySettings(int value) {
    // Takes effect at once and is then stored, so StoredQuality returns it when the page is next
    // created or shown.
    engine::Application::SetQualityLevel(value);
    Preferences::SetInt(GlobalDefines::KEY_QUAILITY, value);
}

// Rewinds just the stored step; the other options keep their values.
void OptionsMenu::ResetTutorial() { Preferences::SetInt(Core::Prefs::k_TutorialStep, 0); }

BW_COMPONENT(OptionsMenu, "OptionsMenu") {
    t.Base<Core::UI::SimpleMainMenuPage>();
    t.Setting("masterSlider", &OptionsMenu::masterSlider);
    t.Setting("sfxSlider", &OptionsMenu::sfxSlider);
    t.Setting("musicSlider", &OptionsMenu::musicSlider);
    t.Setting("touchSensitivitySlider", &OptionsMenu::touchSensitivitySlider);
    t.Setting("quailtyDropDown", &OptionsMenu::quailtyDropDown);
    t.Setting("postProcessingToggle", &OptionsMenu::postProcessingToggle);
    t.Method("UpdateVolumes", &OptionsMenu::UpdateVolumes);
    t.Method("LookSensitivity", &OptionsMenu::LookSensitivity);
    t.Method("PostProcessingToggle", &OptionsMenu::PostProcessingToggle);
    t.Method("QuailtySettings", &OptionsMenu::QuailtySettings);
    t.Method("ResetTutorial", &OptionsMenu::ResetTutorial);
}

}  // namespace TowerDefense::UI
