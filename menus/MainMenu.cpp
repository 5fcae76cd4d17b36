/*
 * Switches between menu pages and keeps the visit history that Back walks. Each switch hides the
 * current page, then ActivateCurrentPage records the new one, shows it and pushes it, so after a
 * switch the current page is the top of the stack. Pages are stored as component handles and cast
 * back to the page interface when used.
 */
#include "menus/MainMenu.h"

#include "core/game/GameManager.h"
#include "platform/render/Animator.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace Core::UI {

void SimpleMainMenuPage::Show() {
    if (canvas) canvas->SetEnabled(true);
    else gameObject().SetActive(true);
    // The balance is read at the moment of showing; later changes need another writer, such as
    // CurrencyText.
    if (currencyText && Core::Game::GameManager::instanceExists())
        currencyText->text = std::to_string(Core::Game::GameManager::instance()->GetCurrency());
}

void SimpleMainMenuPage::Hide() {
    if (canvas) canvas->SetEnabled(false);
    else gameObject().SetActive(false);
}

void ShowShopMenu::Show() {
    if (animator) animator->SetTrigger("ShowMenu");
    SimpleMainMenuPage::Show();
}

void ShowShopMenu::Hide() {
    if (animator) animator->SetTrigger("HideMenu");
    SimpleMainMenuPage::Hide();
}

engine::Ref<engine::Component> MainMenu::Handle(IMainMenuPage* page) {
    // A cross-cast from the interface to the component base: a null page, or one that is not a
    // component, gives an empty handle.
    return engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(page));
}

IMainMenuPage* MainMenu::Page(const engine::Ref<engine::Component>& handle) {
    return dynamic_cast<IMainMenuPage*>(handle.get());
}

IMainMenuPage* MainMenu::currentPage() const { return Page(m_CurrentPage); }

std::vector<IMainMenuPage*> MainMenu::pageStack() const {
    std::vector<IMainMenuPage*> pages;
    // A destroyed page appears as nullptr, so the result keeps the same length and positions as
    // the stack.
    for (const auto& handle : m_PageStack) pages.push_back(Page(handle));
    return pages;
}

void MainMenu::DeactivateCurrentPage() {
    if (IMainMenuPage* page = currentPage()) page->Hide();
}

void MainMenu::ActivateCurrentPage(IMainMenuPage* newPage) {
    // Checked before the current page and the stack are touched.
    if (!newPage) throw engine::EngineError("[UI] the menu was asked to show a page that is not set");
    m_CurrentPage = Handle(newPage);
    newPage->Show();
    m_PageStack.push_back(m_CurrentPage);
}

void MainMenu::ChangePage(IMainMenuPage* newPage) {
    DeactivateCurrentPage();
    ActivateCurrentPage(newPage);
}

void MainMenu::SafeBack(IMainMenuPage* backPage) {
    // Pops nothing: backPage is pushed on top of the existing history, unlike in Back(page).
    DeactivateCurrentPage();
    ActivateCurrentPage(backPage);
}

void MainMenu::Back() {
    // With the current page alone on the stack there is nothing to return to.
    if (m_PageStack.size() < 2) return;
    DeactivateCurrentPage();
    m_PageStack.pop_back();
    // Copied before the pop, which would leave a reference to the last element dangling. The pop
    // is needed because ActivateCurrentPage pushes the page again: A, B, C becomes A, B.
    engine::Ref<engine::Component> previous = m_PageStack.back();
    m_PageStack.pop_back();
    ActivateCurrentPage(Page(previous));
}

void MainMenu::Back(IMainMenuPage* backPage) {
    if (!m_PageStack.empty()) {
        const engine::Ref<engine::Component> wanted = Handle(backPage);
        // From A, B, C, D, Back(B) pops D, C and B, and the activation below pushes B again,
        // leaving A, B. A page not on the stack empties it and becomes its single entry.
        for (std::size_t n = m_PageStack.size(); n > 0 && !m_PageStack.empty(); --n) {
            const bool found = m_PageStack.back() == wanted;
            m_PageStack.pop_back();
            if (found) break;
        }
    }
    DeactivateCurrentPage();
    ActivateCurrentPage(backPage);
}

BW_COMPONENT(SimpleMainMenuPage, "SimpleMainMenuPage") {
    t.Setting("canvas", &SimpleMainMenuPage::canvas);
    t.Setting("currencyText", &SimpleMainMenuPage::currencyText);
    t.Method("Show", &SimpleMainMenuPage::Show);
    t.Method("Hide", &SimpleMainMenuPage::Hide);
}

BW_COMPONENT(ShowModeMenu, "ShowModeMenu") { t.Base<SimpleMainMenuPage>(); }

BW_COMPONENT(ShowShopMenu, "ShowShopMenu") {
    t.Base<SimpleMainMenuPage>();
    t.Setting("animator", &ShowShopMenu::animator);
}

}  // namespace Core::UI
