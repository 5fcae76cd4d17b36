// Autoplay "tutorial": a bot that plays the controls tutorial of the story scene the way a player would (keys of
// the engine input for the joystick and dodges, clicks on the revealed on-screen buttons) and prints every step
// as it is taught; then it flies into the keeper's conversation, talks to the quest giver and hands him the wand.
#include <functional>
#include <ostream>

#include "app/Autoplay.h"
#include "platform/engine/ScriptActions.h"
#include "platform/input/Input.h"
#include "platform/packages/quest/Interactable.h"
#include "platform/packages/quest/Inventory.h"
#include "platform/render/Animator.h"
#include "platform/services/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "tutorial/DialogueManager.h"
#include "tutorial/TutorialManager.h"

namespace app {
namespace {

using Tutora::TutorialManager;
using Tutora::TutorialStep;

constexpr float k_GiveUpSeconds = 120.0f;

class TutorialBot {
public:
    TutorialBot(const SessionOptions& base, std::ostream& out) : m_out(out) {
        SessionOptions options = base;
        if (options.scene.empty()) options.scene = "StoryMode";
        m_session = std::make_unique<GameSession>(options);
    }

    int Run() {
        engine::World& world = m_session->world();
        m_session->StepSeconds(0.5f);  // the game manager prepares the game; the tutorial checks 0.05 s later
        TutorialManager* tm = TutorialManager::Instance();
        if (!tm) {
            m_out << "The scene '" << world.ActiveSceneName() << "' has no tutorial.\n";
            return 1;
        }
        if (tm->CurrentTutorialStep() == TutorialStep::Done) {
            m_out << "No tutorial to show: it was finished or skipped before ("
                  << tm->TutorialStepSaveKey() << " = " << engine::Preferences::GetInt(tm->TutorialStepSaveKey())
                  << ", list length " << tm->tutorialOrderList.size() << ").\n";
            return 0;
        }
        if (!tm->gameplayUI || tm->gameplayUI->activeSelf()) {
            m_out << "The tutorial is not up: the in-game interface is still shown.\n";
            return 1;
        }
        m_out << "Welcome popup: \"" << TextOf(tm->notificationText) << "\"\n";
        Click("#tutorial-start");
        if (!Teach(*tm)) return 1;

        m_out << "Closing message: \"" << TextOf(tm->notificationText) << "\"\n";
        Click("#tutorial-finish");
        m_session->Step(); // the finger goes down
        m_session->Step(); // and up: the click
        m_out << "Tutorial ended: step " << Tutora::ToString(tm->CurrentTutorialStep()) << ", "
              << tm->TutorialStepSaveKey() << " = " << engine::Preferences::GetInt(tm->TutorialStepSaveKey()) << ", "
              << tm->FirstLoadGameKey << " = " << engine::Preferences::GetInt(tm->FirstLoadGameKey) << "\n";
        if (tm->CurrentTutorialStep() != TutorialStep::Done) return 1;
        return Journey() ? 0 : 1;
    }

private:
    // Steps frames, doing each entry's control once it is taught, until the closing popup is up.
    bool Teach(TutorialManager& tm) {
        const int length = static_cast<int>(tm.tutorialOrderList.size());
        int announced = -1;
        double giveUp = m_session->world().time().unscaledTime + k_GiveUpSeconds;
        while (m_session->world().time().unscaledTime < giveUp) {
            if (tm.currentStepIndex >= length) return true;
            // An entry is being taught once the tutorial shows it (a click reaches the start button a frame late).
            TutorialStep step = tm.CurrentTutorialStep();
            bool teaching = tm.currentStepIndex >= 0 &&
                            tm.tutorialOrderList[static_cast<std::size_t>(tm.currentStepIndex)] == step &&
                            !(step == TutorialStep::Waiting && Shown(tm.notificationPopup));
            if (teaching && tm.currentStepIndex != announced) {
                announced = tm.currentStepIndex;
                m_out << "Step " << announced + 1 << "/" << length << " " << Tutora::ToString(step);
                if (step == TutorialStep::Waiting) {
                    m_out << ": pause of " << tm.timeWaiting << " s\n";
                } else {
                    m_out << ": \"" << TextOf(tm.instructionText) << "\"\n";
                    m_out << "  -> " << Use(step) << "\n";
                }
            }
            m_session->Step();
        }
        m_out << "Gave up: the tutorial stayed at entry " << tm.currentStepIndex << " ("
              << Tutora::ToString(tm.CurrentTutorialStep()) << ") for " << k_GiveUpSeconds << " s.\n";
        return false;
    }

    // After the tutorial: fly on north into the keeper's conversation, then talk to the elder and hand him the
    // wand. The dragon keeps flying straight at its cruise speed after the tutorial's fly step.
    bool Journey() {
        engine::World& world = m_session->world();
        auto* box = world.FindFirstObjectOfType<DialogueManager>();
        auto* elder = FindNamed<quest::Interactable>("Elder");
        auto* inventory = world.FindFirstObjectOfType<quest::Inventory>();
        if (!box || !elder || !inventory) {
            m_out << "The scene has no dialogue box, quest giver or inventory.\n";
            return false;
        }
        m_out << "Flying north...\n";
        if (!StepUntil([&] { return IsOpen(*box); }, 30)) return Fail("the keeper's conversation never opened");
        if (!Converse(*box)) return false;
        if (!StepUntil([&] { return elder->isMarked(); }, 30)) return Fail("the elder never came into reach");
        m_out << "The elder is in reach -> " << TapKey("t") << " (interact)\n";
        if (!StepUntil([&] { return IsOpen(*box); }, 2)) return Fail("interacting opened no conversation");
        if (!Converse(*box)) return false;
        inventory->UseItem(0);
        m_out << "Wand in hand -> " << TapKey("t") << " (interact)\n";
        if (!StepUntil([&] { return IsOpen(*box); }, 2)) return Fail("using the wand opened no conversation");
        return Converse(*box);
    }

    // Reads every sentence once it is typed out and presses continue until the box closes.
    bool Converse(DialogueManager& box) {
        m_out << "Conversation with " << TextOf(box.nameText) << ":\n";
        engine::GameObject* next = FindNamed<engine::Button>("dialogue-continue")
                                       ? &FindNamed<engine::Button>("dialogue-continue")->gameObject()
                                       : nullptr;
        if (!next) return Fail("the dialogue box has no continue button");
        for (int sentences = 0; IsOpen(box); ++sentences) {
            if (sentences > 50) return Fail("the conversation never ended");
            std::string shown;
            do {  // typed out: unchanged over a frame
                shown = TextOf(box.dialogueText);
                m_session->Step();
            } while (TextOf(box.dialogueText) != shown);
            m_out << "  \"" << shown << "\"\n";
            ClickWidget(*next);
            m_session->Step();
            m_session->Step();
        }
        m_out << "  (the box closes; time scale " << engine::Time::timeScale() << ")\n";
        return true;
    }

    bool StepUntil(const std::function<bool()>& done, float seconds) {
        double end = m_session->world().time().unscaledTime + seconds;
        while (!done()) {
            if (m_session->world().time().unscaledTime >= end) return false;
            m_session->Step();
        }
        return true;
    }

    bool Fail(const std::string& what) {
        m_out << "Stuck: " << what << ".\n";

        return false;
    }

    static bool IsOpen(const DialogueManager& box) { return box.animator && box.animator->GetBool("IsOpen"); }

    template <typename T>
    T* FindNamed(const std::string& name) {
        for (T* c : m_session->world().FindObjectsOfType<T>())
            if (c->gameObject().name() == name) return c;
        return nullptr;
    }

    // A finger down on the widget's centre and up the frame after, as a player taps it.
    static void ClickWidget(engine::GameObject& widget) {
        auto* rect = widget.GetComponent<engine::RectTransform>();
        if (!rect) throw engine::EngineError("the widget has no RectTransform");
        engine::Vector2 centre = rect->screenRect().center();
        int finger = engine::Input::FreeFingerId();
        engine::Input::FeedTouchDown(finger, centre);
        engine::Input::FeedTouchUp(finger, centre);
    }

    // Works the control the step teaches; returns what was done.
    std::string Use(TutorialStep step) {
        switch (step) {
            case TutorialStep::Joystick: return HoldKey("w", 0.3f);
            case TutorialStep::DodgeR: return TapKey("c");
            case TutorialStep::DodgeL:
                m_session->StepSeconds(0.3f);  // the dodge to the right ends first, so this one takes the dragon back
                return TapKey("z");
            case TutorialStep::Jump: return Click("#tutorial-jump");
            case TutorialStep::Fly: return Click("#tutorial-fly");
            case TutorialStep::Sprint: return Click("#tutorial-sprint");
            case TutorialStep::Melee: return Click("#tutorial-melee");
            case TutorialStep::FireBtn: return Click("#tutorial-fire");
            case TutorialStep::FireMode: return Click("#tutorial-firemode");
            default: return "nothing to do";
        }
    }

    std::string TapKey(const std::string& key) {
        engine::Input::FeedKeyDown(key);
        engine::Input::FeedKeyUp(key);
        return "key " + key;
    }

    std::string HoldKey(const std::string& key, float seconds) {
        engine::Input::FeedKeyDown(key);
        m_session->StepSeconds(seconds);
        engine::Input::FeedKeyUp(key);
        return engine::Str("key ", key, " held ", seconds, " s");
    }

    // A click on an on-screen button, as the input script makes one.
    std::string Click(const std::string& button) {
        const engine::ScriptAction* click = engine::FindScriptAction("click");
        if (!click) throw engine::EngineError("the engine has no click action");
        (*click)(m_session->world(), engine::Json{{"click", button}});
        return "click " + button;
    }

    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text : std::string(); }

    std::ostream& m_out;
    std::unique_ptr<GameSession> m_session;
};

}  // namespace

BW_AUTOPLAY_MODE("tutorial", "plays the controls tutorial of the story scene step by step",
                 [](const SessionOptions& base, std::ostream& out) { return TutorialBot(base, out).Run(); });

}  // namespace app
