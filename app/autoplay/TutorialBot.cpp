// Autoplay "tutorial": a bot that plays the controls tutorial of the story scene the way a player would (keys of
// the engine input for the joystick and dodges, clicks on the revealed on-screen buttons) and prints every step
// as it is taught; then it flies into the keeper's conversation and talks to the quest giver.
#include <ostream>

#include "app/Autoplay.h"
#include "platform/engine/ScriptActions.h"
#include "platform/input/Input.h"
#include "platform/services/Preferences.h"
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
        return tm->CurrentTutorialStep() == TutorialStep::Done ? 0 : 1;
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

    // Works the control the step teaches; returns what was done.
    std::string Use(TutorialStep step) {
        switch (step) {
            case TutorialStep::Joystick: return HoldKey("w", 0.3f);
            case TutorialStep::DodgeR: return TapKey("c");
            case TutorialStep::DodgeL: return TapKey("z");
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
