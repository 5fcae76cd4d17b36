/*
 * Builds the row of level buttons from the catalogue and starts the clicked level. OnStart creates
 * an open or locked button per level, binds the open ones through Initialize and then links them
 * for left and right navigation. A click records the level in LevelChoice and passes its scene to
 * the menu's loading page. Show and Hide add camera animations to the base page's behaviour.
 */
#include "menus/LevelSelectScreen.h"

#include "core/game/GameManager.h"
#include "menus/LevelChoice.h"
#include "menus/LoadingMenu.h"
#include "menus/TowerDefenseMainMenu.h"
#include "menus/UiBehaviours.h"
#include "platform/render/LegacyAnimation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace TowerDefense::UI {

using Core::Game::GameManager;

void LevelSelectButton::Initialize(const Core::Game::LevelItem& level, MouseScroll* mouseScroll) {
    if (!m_Button) m_Button = GetComponent<engine::Button>();
    if (!titleDisplay) return;
    // The button keeps a pointer, not a copy, so the catalogue entry must outlive it. It is set
    // before HasPlayedState, which does nothing without an item.
    m_Item = &level;
    titleDisplay->text = level.name;
    if (description) description->text = level.description;
    HasPlayedState();
    m_MouseScroll = mouseScroll;
}

std::string LevelSelectButton::levelId() const { return m_Item ? m_Item->id : std::string(); }

void LevelSelectButton::ButtonClicked() { ChangeScenes(); }

void LevelSelectButton::ChangeScenes() {
    if (!m_Item) return;  // a locked placeholder or an unbound button opens nothing
    auto* menu = transform().root().gameObject().GetComponent<HUD::TowerDefenseMainMenu>();
    if (!menu || !menu->loadingMenu) throw engine::EngineError("[UI] a level button outside a menu with a loading page");
    // The choice is recorded after the menu check, so a click that throws leaves the earlier
    // choice in place. Recording it lets LevelChoice::SceneToPlay return this same level later.
    LevelChoice::Choose(m_Item->id);
    menu->loadingMenu->Load(m_Item->sceneName);
}

void LevelSelectButton::HasPlayedState() {
    if (!m_Item || !GameManager::instanceExists()) return;
    const int earned = GameManager::instance()->GetStarsForLevel(m_Item->id);
    // Bounded by both counts: 3 stars with 2 images fill 2, and 1 star with 3 images fills the
    // first while the others keep their template sprite. Empty image slots are skipped.
    for (int k = 0; k < earned && k < static_cast<int>(stars.size()); ++k)
        if (stars[static_cast<std::size_t>(k)]) stars[static_cast<std::size_t>(k)]->sprite = starAchieved;
}

void LevelSelectButton::OnDestroy() {
    // Drops all click listeners of the button, whoever added them.
    if (m_Button) m_Button->onClick.RemoveAllListeners();
}

LevelSelectButton* LevelSelectScreen::Create(const LevelSelectButton& prefab) {
    // Instantiated under the layout's transform, so callers must have checked layout first;
    // OnStart does.
    auto* button = engine::World::Current().Instantiate(prefab, &layout->transform());
    button->transform().SetLocalScale({1, 1, 1});
    return button;
}

void LevelSelectScreen::OnStart() {
    if (!GameManager::instanceExists()) return;
    m_LevelList = GameManager::instance()->levelList;
    if (!layout || !selectionPrefab || !m_LevelList) return;
    const auto& levels = *m_LevelList;
    for (int i = 0; i < levels.Count(); ++i) {
        // The i == 0 test comes first so that levels[-1] is never read. For level 1, 1 star on
        // level 0 keeps it locked and 2 stars open it.
        const bool open = i == 0 || GameManager::instance()->GetStarsForLevel(levels[i - 1].id) >= k_StarsToOpenNext;
        LevelSelectButton* created = nullptr;
        if (open) {
            created = Create(*selectionPrefab);
            created->Initialize(levels[i], nullptr);
        } else if (lockPrefab) {
            // A placeholder is not initialized, so its item stays null and ChangeScenes returns at
            // once. Without a lockPrefab, locked levels get no button at all.
            created = Create(*lockPrefab);
        }
        // Locked placeholders are listed too, so left and right navigation passes through them.
        // The entry is null if the object has no Button, which the linking loop below allows for.
        if (created) m_Buttons.push_back(created->GetComponent<engine::Button>());
    }
    // Moved after the buttons exist; done earlier, the new children would end up behind it.
    if (rightBuffer) rightBuffer->SetAsLastSibling();

    // Left and right only; the first button's left leads back out of the list.
    const std::size_t n = m_Buttons.size();
    if (n < 2) return;
    for (std::size_t k = 0; k < n; ++k) {
        engine::Button* b = m_Buttons[k].get();
        if (!b) continue;
        // With three buttons, the first links to backButton and 1, the second to 0 and 2, and the
        // last to 1 and nothing.
        b->selectOnLeft = k == 0 ? engine::Ref<engine::Selectable>(backButton) : engine::Ref<engine::Selectable>(m_Buttons[k - 1]);
        b->selectOnRight = k + 1 < n ? engine::Ref<engine::Selectable>(m_Buttons[k + 1]) : engine::Ref<engine::Selectable>();
    }
}

void LevelSelectScreen::Show() {
    SimpleMainMenuPage::Show();
    if (cameraAnimator && !enterCameraAnim.empty()) cameraAnimator->Play(enterCameraAnim);
}

void LevelSelectScreen::Hide() {
    SimpleMainMenuPage::Hide();
    // The exit animation is started on cameraAnimator, separately from the page, after the page
    // has been hidden.
    if (cameraAnimator && !exitCameraAnim.empty()) cameraAnimator->Play(exitCameraAnim);
}

BW_COMPONENT(LevelSelectButton, "LevelSelectButton") {
    t.Setting("m_Button", &LevelSelectButton::m_Button);
    t.Setting("titleDisplay", &LevelSelectButton::titleDisplay);
    t.Setting("description", &LevelSelectButton::description);
    t.Setting("starAchieved", &LevelSelectButton::starAchieved);
    t.Setting("stars", &LevelSelectButton::stars);
    t.Property("levelId", &LevelSelectButton::levelId);
    t.Method("ButtonClicked", &LevelSelectButton::ButtonClicked);
    t.Method("ChangeScenes", &LevelSelectButton::ChangeScenes);
    t.Method("HasPlayedState", &LevelSelectButton::HasPlayedState);
}

BW_COMPONENT(LevelSelectScreen, "LevelSelectScreen") {
    t.Base<Core::UI::SimpleMainMenuPage>();
    t.Setting("selectionPrefab", &LevelSelectScreen::selectionPrefab);
    t.Setting("lockPrefab", &LevelSelectScreen::lockPrefab);
    t.Setting("layout", &LevelSelectScreen::layout);
    t.Setting("rightBuffer", &LevelSelectScreen::rightBuffer);
    t.Setting("backButton", &LevelSelectScreen::backButton);
    t.Setting("mouseScroll", &LevelSelectScreen::mouseScroll);
    t.Setting("cameraAnimator", &LevelSelectScreen::cameraAnimator);
    t.Setting("enterCameraAnim", &LevelSelectScreen::enterCameraAnim);
    t.Setting("exitCameraAnim", &LevelSelectScreen::exitCameraAnim);
}

}  // namespace TowerDefense::UI
