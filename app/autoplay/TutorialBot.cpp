// Autoplay "tutorial": a bot that plays the controls tutorial of the story scene the way a player on a phone
// would, with touches only (a drag on the on-screen joystick, double taps on its sides, taps on the revealed
// buttons, the popup's and the dialogue box's buttons), and prints every step as it is taught; then it flies
// into the keeper's conversation, talks to the quest giver and hands him the wand.
#include <functional>
#include <ostream>

#include "app/Autoplay.h"
#include "app/autoplay/ScreenInput.h"
#include "platform/input/Input.h"
#include "platform/packages/creature/Dragon.h"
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
        m_screen = std::make_unique<ScreenInput>(*m_session);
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
        if (!TapObject("#tutorial-start")) return 1;
        if (!Teach(*tm)) return 1;

        m_out << "Closing message: \"" << TextOf(tm->notificationText) << "\"\n";
        if (!TapObject("#tutorial-finish")) return 1;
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
                    std::string done = Use(step);
                    m_out << "  -> " << done << "\n";
                    if (done.rfind("could not", 0) == 0) return false;
                }
            }
            m_session->Step();
        }
        m_out << "Gave up: the tutorial stayed at entry " << tm.currentStepIndex << " ("
              << Tutora::ToString(tm.CurrentTutorialStep()) << ") for " << k_GiveUpSeconds << " s.\n";
        return false;
    }

    // After the tutorial: fly on north into the keeper's conversation, then talk to the elder and hand him the
    // wand. Once flying, the dragon keeps flying straight at its cruise speed.
    bool Journey() {
        engine::World& world = m_session->world();
        auto* box = world.FindFirstObjectOfType<DialogueManager>();
        auto* elder = FindNamed<quest::Interactable>("Elder");
        auto* inventory = world.FindFirstObjectOfType<quest::Inventory>();
        if (!box || !elder || !inventory) {
            m_out << "The scene has no dialogue box, quest giver or inventory.\n";
            return false;
        }
        // A tutorial resumed after its fly step leaves the dragon on the ground: take off as a player would.
        if (auto* dragon = world.FindFirstObjectOfType<creature::Dragon>(); dragon && !dragon->isFlying())
            m_out << "The dragon is on the ground -> " << TapButton("#gameplay-fly") << "\n";
        m_out << "Flying north...\n";
        if (!StepUntil([&] { return IsOpen(*box); }, 30)) return Fail("the keeper's conversation never opened");
        if (!Converse(*box)) return false;
        if (!StepUntil([&] { return elder->isMarked(); }, 30)) return Fail("the elder never came into reach");
        m_out << "The elder is in reach -> " << TapButton("#gameplay-interact") << " (interact)\n";
        if (!StepUntil([&] { return IsOpen(*box); }, 2)) return Fail("interacting opened no conversation");
        if (!Converse(*box)) return false;
        // The scene has no inventory screen yet: the bot puts the wand in the dragon's hand itself.
        inventory->UseItem(0);
        m_out << "Wand in hand (put there by the bot) -> " << TapButton("#gameplay-interact") << " (interact)\n";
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
            // The box grows open; a person presses continue once it is there, inside its rectangle.
            if (!StepUntil([&] { return ScreenInput::TouchPoint(*next).has_value(); }, 2))
                return Fail("the continue button cannot be touched: " + ScreenInput::WhyNotTouchable(*next));
            m_screen->Tap(*next);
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

    // Works the control the step teaches, by touch; returns what was done.
    std::string Use(TutorialStep step) {
        switch (step) {
            case TutorialStep::Joystick: return DragJoystick({0, 0.8f}, 0.4f);
            case TutorialStep::DodgeR: return DoubleTapJoystick(+1);
            case TutorialStep::DodgeL:
                m_session->StepSeconds(0.3f);  // the dodge to the right ends first, so this one takes the dragon back
                return DoubleTapJoystick(-1);
            case TutorialStep::Jump: return TapButton("#tutorial-jump");
            case TutorialStep::Fly: return TapButton("#tutorial-fly");
            case TutorialStep::Sprint: return HoldButton("#tutorial-sprint", 0.5f);
            case TutorialStep::Melee: return TapButton("#tutorial-melee");
            case TutorialStep::FireBtn: return TapButton("#tutorial-fire");
            case TutorialStep::FireMode: return TapButton("#tutorial-firemode");
            default: return "nothing to do";
        }
    }

    engine::GameObject* Object(const std::string& id) { return m_session->world().FindById(id.substr(1)); }

    bool TapObject(const std::string& id) {
        std::string done = TapButton(id);
        if (done.rfind("could not", 0) == 0) {
            m_out << "Stuck: " << done << ".\n";
            return false;
        }
        return true;
    }

    std::string TapButton(const std::string& id) {
        engine::GameObject* button = Object(id);
        if (!button) return "could not find " + id;
        if (!m_screen->Tap(*button)) return "could not touch " + id + ": " + ScreenInput::WhyNotTouchable(*button);
        return "tap " + id;
    }

    std::string HoldButton(const std::string& id, float seconds) {
        engine::GameObject* button = Object(id);
        int finger = button ? m_screen->Press(*button) : -1;
        if (finger < 0) return "could not touch " + id;
        m_session->StepSeconds(seconds);
        m_screen->Release(finger);
        m_session->Step();
        return engine::Str("hold ", id, " ", seconds, " s");
    }

    // A finger on the joystick's centre dragged to `stick` (in radii) and held there.
    std::string DragJoystick(engine::Vector2 stick, float seconds) {
        engine::GameObject* joystick = Object("#tutorial-joystick");
        int finger = joystick ? m_screen->Press(*joystick) : -1;
        if (finger < 0) return "could not touch the joystick";
        m_session->Step();
        engine::Rect r = *ScreenInput::VisibleRect(*joystick);
        float radius = std::min(r.width, r.height) / 2;
        m_screen->Move(finger, r.center() + stick * radius);
        m_session->StepSeconds(seconds);
        m_screen->Release(finger);
        m_session->Step();
        return engine::Str("drag the joystick to (", stick.x, ", ", stick.y, ") for ", seconds, " s");
    }

    // Two quick taps on one side of the joystick.
    std::string DoubleTapJoystick(int side) {
        engine::GameObject* joystick = Object("#tutorial-joystick");
        engine::Vector2 at{side > 0 ? 0.85f : 0.15f, 0.5f};
        for (int i = 0; i < 2; ++i) {
            int finger = joystick ? m_screen->Press(*joystick, at) : -1;
            if (finger < 0) return "could not touch the joystick";
            m_session->Step();
            m_screen->Release(finger);
            m_session->Step();
        }
        return std::string("double tap the joystick's ") + (side > 0 ? "right" : "left") + " side";
    }

    static bool Shown(const engine::Ref<engine::GameObject>& object) { return object && object->activeInHierarchy(); }
    static std::string TextOf(const engine::Ref<engine::Text>& text) { return text ? text->text : std::string(); }

    std::ostream& m_out;
    std::unique_ptr<GameSession> m_session;
    std::unique_ptr<ScreenInput> m_screen;
};

}  // namespace

BW_AUTOPLAY_MODE("tutorial", "plays the controls tutorial of the story scene step by step, by touch",
                 [](const SessionOptions& base, std::ostream& out) { return TutorialBot(base, out).Run(); });

}  // namespace app
