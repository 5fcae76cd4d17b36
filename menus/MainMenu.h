#pragma once
// The main menu's page framework: a menu shows one page at a time and keeps a stack of the pages visited, so
// Back returns to the page shown before. Pages are scene components implementing IMainMenuPage.
//
// Stack rules: every ChangePage pushes (also a page already on the stack); Back() pops the current page and the
// one below it, then shows that one (pushing it again); Back(page) pops until it has popped `page` (or the
// stack is empty) and shows `page`. With one page on the stack Back() does nothing.
#include <vector>

#include "platform/engine/Engine.h"

namespace engine {
class Animator;
class Canvas;
class Text;
}  // namespace engine

namespace Core::UI {

class IMainMenuPage {
public:
    virtual ~IMainMenuPage() = default;
    virtual void Hide() = 0;
    virtual void Show() = 0;
};

// A page that is its canvas (enabled to show, disabled to hide) or, without one, its own object (activated and
// deactivated). Shown, it writes the coin balance of the level-progress GameManager into currencyText.
class SimpleMainMenuPage : public engine::Component, public IMainMenuPage {
public:
    engine::Ref<engine::Canvas> canvas;
    engine::Ref<engine::Text> currencyText;

    void Show() override;
    void Hide() override;
};

// The game-mode page (the same page behaviour under its own name).
class ShowModeMenu : public SimpleMainMenuPage {};

// The shop page: tells its animator "ShowMenu" before it is shown and "HideMenu" before it is hidden.
class ShowShopMenu : public SimpleMainMenuPage {
public:
    engine::Ref<engine::Animator> animator;

    void Show() override;
    void Hide() override;
};

class MainMenu : public engine::Component {
public:
    virtual void Back();
    virtual void Back(IMainMenuPage* backPage);

    IMainMenuPage* currentPage() const;
    // The pages on the stack, bottom first (for tests and the inspector).
    std::vector<IMainMenuPage*> pageStack() const;

protected:
    virtual void ChangePage(IMainMenuPage* newPage);
    void DeactivateCurrentPage();
    void ActivateCurrentPage(IMainMenuPage* newPage);
    void SafeBack(IMainMenuPage* backPage);

private:
    // Pages are scene components, held weakly: a destroyed page reads as absent.
    static engine::Ref<engine::Component> Handle(IMainMenuPage* page);
    static IMainMenuPage* Page(const engine::Ref<engine::Component>& handle);

    engine::Ref<engine::Component> m_CurrentPage;
    std::vector<engine::Ref<engine::Component>> m_PageStack;
};

}  // namespace Core::UI
