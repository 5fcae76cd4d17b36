/*
 * Moves a panel between Hidden, Showing, Shown and Hiding by playing a show or a hide clip. Show
 * and Hide start the clip and take the in-between state only while it still has time to run;
 * ShowEnd and HideEnd then settle the final state. The tower's details go to the TowerUI found on
 * the same object.
 */
#include "towerdefense/ui/BuildInfoUI.h"

#include "platform/render/LegacyAnimation.h"
#include "platform/ui/Canvas.h"
#include "towerdefense/ui/TowerUI.h"

namespace TowerDefense::UI {

void BuildInfoUI::OnCreate() {
    m_TowerUI = GetComponent<TowerUI>();
    m_Canvas = GetComponent<engine::Canvas>();
}

bool BuildInfoUI::PlayClip(const std::string& clip) { return anim && anim->GetClip(clip) && anim->Play(clip); }

float BuildInfoUI::ClipTime(const std::string& clip) const { return anim ? anim->GetNormalizedTime(clip) : 1; }

void BuildInfoUI::Show(Towers::Tower* controller) {
    // The tower is passed on before the state is checked, so a panel already shown changes to the
    // new tower without replaying its clip.
    if (m_TowerUI) m_TowerUI->Show(controller);
    if (m_State == AnimationState::Shown) return;
    const bool playing = PlayClip(showClipName);
    // A show that interrupts a hide jumps to the end of the show clip, so the panel is back at
    // once.
    if (playing && m_State == AnimationState::Hiding) {
        anim->SetNormalizedTime(showClipName, 1);
        m_State = AnimationState::Shown;
        return;
    }
    // With no clip playing, or one already at time 1, nothing is left to wait for and the state is
    // final now.
    m_State = playing && ClipTime(showClipName) < 1 ? AnimationState::Showing : AnimationState::Shown;
}

void BuildInfoUI::Hide() {
    if (m_State == AnimationState::Hidden) return;
    if (m_TowerUI) m_TowerUI->Hide();
    const bool playing = PlayClip(hideClipName);
    m_State = playing && ClipTime(hideClipName) < 1 ? AnimationState::Hiding : AnimationState::Hidden;
}

BW_ENUM(BuildInfoUI::AnimationState, "BuildInfoUI.AnimationState",
        {{"Hidden", BuildInfoUI::AnimationState::Hidden},
         {"Showing", BuildInfoUI::AnimationState::Showing},
         {"Shown", BuildInfoUI::AnimationState::Shown},
         {"Hiding", BuildInfoUI::AnimationState::Hiding}});

BW_COMPONENT(BuildInfoUI, "BuildInfoUI") {
    t.Setting("anim", &BuildInfoUI::anim);
    t.Setting("showClipName", &BuildInfoUI::showClipName);
    t.Setting("hideClipName", &BuildInfoUI::hideClipName);
    t.Property("state", &BuildInfoUI::state);
    t.Method("ShowEnd", &BuildInfoUI::ShowEnd);
    t.Method("HideEnd", &BuildInfoUI::HideEnd);
}

}  // namespace TowerDefense::UI
