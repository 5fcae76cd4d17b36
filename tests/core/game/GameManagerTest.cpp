/*
 * Drives a GameManager inside a small test world and checks what it remembers, logs, sends to the
 * mixer and leaves in its encrypted save file. The fixture points the application at a temporary
 * data folder and fixes the device id; MakeManager then attaches the component, which tries to
 * load or create the save before the call returns. A later run of the game is played by destroying
 * the manager at once and making another over the same folder. Saved contents are decrypted
 * separately from the game's loader, while comparing raw file bytes shows whether a save took
 * place at all.
 */
#include "core/game/GameManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

#include "core/data/KeptSaves.h"
#include "platform/audio/AudioMixer.h"
#include "platform/services/PlayerNotice.h"
#include "platform/services/WallClock.h"
#include "platform/crypto/Crypto.h"
#include "platform/services/Application.h"
#include "services/ServicesTestSupport.h"
#include "support/TestWorld.h"

using Core::Data::GameDataStore;
using Core::Data::LevelSaveData;
using Core::Game::GameManager;
using Core::Game::LevelItem;
using Core::Game::LevelList;
using engine::crypto::Bytes;
using testing_support::TestWorld;
using testsupport::ScopedEnv;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

// Decrypts a save the way an outside tool would: salt and iterations from the shipped settings file, the
// key from the device identifier, the IV from the first 16 bytes.
nlohmann::json DecryptIndependently(const std::filesystem::path& file, const std::string& deviceId) {
    // Here BRIMWALD_DATA_DIR is a macro holding the path of the shipped data, so the salt and
    // iteration count are the ones the game itself uses by default.
    std::ifstream in(std::filesystem::path(BRIMWALD_DATA_DIR) / "settings" / "save.json");
    const auto settings = nlohmann::json::parse(in);
    const Bytes salt = engine::crypto::FromHex(settings.at("salt").get<std::string>());
    // The last argument is the key length in bytes: AES-256 needs 32.
    const Bytes key = engine::crypto::Pbkdf2HmacSha1(deviceId, salt, settings.at("iterations").get<int>(), 32);
    const Bytes bytes = ReadBytes(file);
    // 32 bytes is the least a save can have: 16 for the IV and one 16-byte cipher block. The check
    // also has to come before the spans below, because first(16) and subspan(16) are undefined on
    // a shorter range.
    if (bytes.size() < 32) throw std::runtime_error("save too short");
    const Bytes plain = engine::crypto::Aes256CbcDecrypt(key, std::span(bytes).first(16), std::span(bytes).subspan(16));
    return nlohmann::json::parse(std::string(plain.begin(), plain.end()));
}

// Reaches the transform, which only derived classes may call.
struct DbTransform : GameManager {
    using GameManager::LogarithmicDbTransform;
};

// Members are destroyed in reverse order, so the world goes first, while the device id and the
// temporary folder still exist. TearDown runs earlier still, with the world alive.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetPrinting(false);
        // The reset comes before SetDataFolder because it drops a folder set earlier; tests that
        // reset again must set the folder again too.
        engine::Application::ResetForTesting();
        engine::Application::SetDataFolder(m_folder.Path());
        m_catalogue = w->assets().Create<LevelList>("levels/test");
        for (const char* id : {"story1", "story2", "story3"}) {
            LevelItem item;
            item.id = id;
            item.sceneName = std::string("Scene-") + id;
            m_catalogue->levels.push_back(item);
        }
        // The list is filled in code and not loaded from a file, so the hook that follows a load
        // is called by hand, after the last level is in.
        m_catalogue->OnAssetLoaded();
    }
    void TearDown() override {
        engine::Application::ResetForTesting();
        engine::Log::SetPrinting(true);
    }

    // Loading, or the first save, happens inside AddComponent, before levelList is assigned, so
    // start-up runs without this catalogue. Destroy the previous manager before calling this for a
    // new run; while one lives, a second removes itself.
    GameManager* MakeManager() {
        auto* manager = w.Create("Game Manager")->AddComponent<GameManager>();
        manager->levelList = m_catalogue;
        return manager;
    }
    std::filesystem::path SavePath() const { return m_folder / "save"; }

    TempFolder m_folder;
    ScopedEnv m_device{"BRIMWALD_DEVICE_ID", "device-A"};
    TestWorld w;
    LevelList* m_catalogue = nullptr;
};

// Compared as parsed JSON, so key order and spacing in the file don't matter. The exact text is
// checked separately in ReadingKeepsDefaultsAndRefusesValuesThatDoNotFit.
const nlohmann::json k_FreshStore = nlohmann::json::parse(
    R"({"masterVolume":1.0,"sfxVolume":1.0,"musicVolume":1.0,"currency":100,"completedLevels":[]})");

}  // namespace

TEST_F(GameManagerTest, FirstStartMakesAFreshStoreAndSavesIt) {
    // Proves the folder starts empty, so the file decrypted at the end can only come from this
    // manager. No frame is stepped: everything below is already true when MakeManager returns.
    ASSERT_FALSE(std::filesystem::exists(SavePath()));
    GameManager* manager = MakeManager();
    EXPECT_EQ(GameManager::instance(), manager);
    EXPECT_TRUE(engine::World::Current().IsPersistent(manager->gameObject()));
    EXPECT_TRUE(engine::Application::ScreenNeverSleeps());
    EXPECT_EQ(manager->GetCurrency(), 100);
    float master = 0, sfx = 0, music = 0;
    manager->GetVolumes(master, sfx, music);
    EXPECT_EQ(master, 1.0f);
    EXPECT_EQ(sfx, 1.0f);
    EXPECT_EQ(music, 1.0f);
    EXPECT_TRUE(manager->dataStore().completedLevels.empty());
    EXPECT_EQ(DecryptIndependently(SavePath(), "device-A"), k_FreshStore);
}

TEST_F(GameManagerTest, EveryChangeIsInTheSaveFileWhenTheCallReturns) {
    GameManager* manager = MakeManager();
    manager->CompleteLevel("story2", 2);
    manager->AddCurrency(40);
    manager->CompleteLevel("story1", 3);
    manager->SubtractCurrency(15);
    // 100 + 40 - 15 = 125. Levels stay in the order they were completed, story2 before story1, not
    // in catalogue order. In these braces a list made up only of pairs that begin with a string
    // becomes a JSON object; the outer list of two objects becomes an array.
    const nlohmann::json expected = {
        {"masterVolume", 1.0},
        {"sfxVolume", 1.0},
        {"musicVolume", 1.0},
        {"currency", 125},
        {"completedLevels", {{{"id", "story2"}, {"numberOfStars", 2}}, {{"id", "story1"}, {"numberOfStars", 3}}}}};
    EXPECT_EQ(DecryptIndependently(SavePath(), "device-A"), expected);

    // The next run reads it back.
    const GameDataStore saved = manager->dataStore();
    // The store was copied above because the manager is gone after this call. Destroying it at
    // once also clears the way for the next one, which would otherwise count as a second copy.
    engine::World::Current().DestroyImmediate(&manager->gameObject());
    GameManager* next = MakeManager();
    EXPECT_EQ(next->dataStore(), saved);
    EXPECT_TRUE(next->IsLevelCompleted("story1"));
    EXPECT_FALSE(next->IsLevelCompleted("story3"));
}

TEST_F(GameManagerTest, BestStarCountIsKeptInOneEntry) {
    GameManager* manager = MakeManager();
    manager->CompleteLevel("story1", 3);
    // A worse result after a better one must neither lower the count nor add an entry: 3, then 1,
    // then 2 leaves a single entry with 3.
    manager->CompleteLevel("story1", 1);
    EXPECT_EQ(manager->GetStarsForLevel("story1"), 3);
    manager->CompleteLevel("story1", 2);
    EXPECT_EQ(manager->dataStore().completedLevels, (std::vector<LevelSaveData>{{"story1", 3}}));
    EXPECT_EQ(manager->GetStarsForLevel("story2"), 0);
    EXPECT_EQ(DecryptIndependently(SavePath(), "device-A")["completedLevels"],
              nlohmann::json::parse(R"([{"id":"story1","numberOfStars":3}])"));
}

TEST_F(GameManagerTest, IdsOutsideTheCatalogueWarnAndChangeNothing) {
    GameManager* manager = MakeManager();
    // Taken after start-up has written its first save, so a difference later can only come from
    // the calls below.
    const Bytes before = ReadBytes(SavePath());
    engine::LogCapture log;
    manager->CompleteLevel("ghost", 3);
    EXPECT_FALSE(manager->IsLevelCompleted("ghost"));
    EXPECT_EQ(manager->GetStarsForLevel("ghost"), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[GAME] Cannot complete level with id = ghost. Not in level list"));
    const std::string check = "[GAME] Cannot check if level with id = ghost is completed. Not in level list";
    int checks = 0;
    // The comparisons bind tighter than &&, and += comes last, so a matching entry adds 1 and
    // another adds 0.
    for (const engine::LogEntry& e : log.Entries()) checks += e.level == engine::LogLevel::Warning && e.message == check;
    // The three calls together log this text exactly twice. A query that warned twice, or a
    // completion that also ran this check, would raise the count.
    EXPECT_EQ(checks, 2);
    EXPECT_TRUE(manager->dataStore().completedLevels.empty());
    EXPECT_EQ(ReadBytes(SavePath()), before);  // not saved (a save would have a new IV)

    // With no catalogue at all, even an id that was valid a moment ago is ignored.
    manager->levelList = nullptr;
    manager->CompleteLevel("story1", 3);
    EXPECT_TRUE(manager->dataStore().completedLevels.empty());
}

TEST_F(GameManagerTest, CurrencyChangesAreSavedAndAnnouncedAsText) {
    GameManager* manager = MakeManager();
    auto* changed = w->assets().Create<creature::TextEvent>("core/currency");
    // Connected after start-up, so the listener hears only the three changes below and the
    // comparison can demand exactly three texts.
    manager->CurrencyChanged = changed;
    std::vector<std::string> heard;
    changed->AddListener([&](const std::string& text) { heard.push_back(text); });

    manager->SubtractCurrency(150);  // no check that the balance suffices
    manager->AddCurrency(-25);       // callers also pay with negative amounts
    manager->AddCurrency(75);
    // 100 - 150 = -50, then -50 - 25 = -75, then -75 + 75 = 0. The event carries the new balance,
    // not the change.
    EXPECT_EQ(heard, (std::vector<std::string>{"-50", "-75", "0"}));
    EXPECT_EQ(DecryptIndependently(SavePath(), "device-A")["currency"], 0);

    // The balance is 0 here, so this lands exactly on the largest int and the next addition would
    // overflow.
    manager->AddCurrency(std::numeric_limits<int>::max());
    manager->AddCurrency(1);
    EXPECT_EQ(manager->GetCurrency(), std::numeric_limits<int>::max());  // saturates, never wraps
}

TEST_F(GameManagerTest, UnreadableSaveIsKeptAsideAndTheGameStartsFresh) {
    // A save of another device, one cut inside its encrypted part, and garbage.
    Bytes otherDevice, truncated;
    {
        // Replaces device-A until the closing brace. The key is derived from the device id, so a
        // save made in this block can't be decrypted under device-A.
        ScopedEnv device("BRIMWALD_DEVICE_ID", "device-B");
        engine::Application::ResetForTesting();
        engine::Application::SetDataFolder(m_folder.Path());
        GameManager* other = MakeManager();
        other->CompleteLevel("story1", 3);
        otherDevice = ReadBytes(SavePath());
        engine::World::Current().DestroyImmediate(&other->gameObject());
        engine::Application::ResetForTesting();
        engine::Application::SetDataFolder(m_folder.Path());
    }
    {
        // The save of device-B still lies at SavePath, so this manager already fails to load it,
        // keeps it aside and starts fresh. The loop below therefore meets that save again even in
        // its first round.
        GameManager* mine = MakeManager();
        mine->CompleteLevel("story2", 1);
        truncated = ReadBytes(SavePath());
        // CBC output is a whole number of 16-byte blocks; cutting 7 bytes leaves a broken last
        // block.
        truncated.resize(truncated.size() - 7);
        engine::World::Current().DestroyImmediate(&mine->gameObject());
    }
    // The random bytes are drawn once and reused in both rounds, otherwise the second round would
    // bring a new file to keep. Ten bytes don't even fill the 16-byte IV.
    const std::pair<const char*, Bytes> cases[] = {
        {"other device", otherDevice},
        {"truncated", truncated},
        {"10 random bytes", engine::crypto::RandomBytes(10)},
    };
    // Every one is kept under its own name, and a save met again is not kept twice.
    std::vector<Bytes> expectedKept;
    // Only the first round adds to expectedKept. After both rounds three files must remain,
    // although six unreadable saves were met here.
    for (int round = 0; round < 2; ++round) {
        for (const auto& [what, bytes] : cases) {
            WriteBytes(SavePath(), bytes);
            engine::LogCapture log;
            GameManager* manager = MakeManager();
            EXPECT_TRUE(log.Contains("Failed to load data, resetting")) << what;
            EXPECT_TRUE(log.Contains(m_folder.Path().string())) << what << ": the log says where the copies are";
            // Recovering from an unreadable save is reported, but below error level; errors are
            // left for cases such as a save that can't be written.
            EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << what;
            EXPECT_EQ(manager->dataStore(), GameDataStore{}) << what;
            EXPECT_EQ(DecryptIndependently(SavePath(), "device-A"), k_FreshStore) << what;
            engine::World::Current().DestroyImmediate(&manager->gameObject());
            if (round == 0) expectedKept.push_back(bytes);
        }
    }
    std::vector<Bytes> kept;
    for (const auto& file : Core::Data::KeptSaves(SavePath())) {
        // rfind with start position 0 can match only at the beginning, so this is a starts-with
        // test.
        EXPECT_EQ(file.filename().string().rfind("save.unreadable-", 0), 0u) << file;
        kept.push_back(ReadBytes(file));
    }
    // Compares number, contents and order at once: KeptSaves must list the files in the order they
    // were first kept.
    EXPECT_EQ(kept, expectedKept);
}

TEST_F(GameManagerTest, KeptSavesAreBoundedAndTheFirstOnesAreNeverRemoved) {
    // Stops the clock at one instant, so the kept files must stay distinct and in order without
    // any help from the time.
    engine::WallClock::SetSource([] { return std::chrono::system_clock::time_point(std::chrono::hours(500000)); });
    std::vector<Bytes> unreadable;
    for (int n = 0; n < 13; ++n) {
        // The second byte makes each save different; equal contents would be kept only once and
        // the limit would never be reached.
        unreadable.push_back(Bytes{'x', static_cast<std::uint8_t>(n)});
        WriteBytes(SavePath(), unreadable.back());
        std::string error;
        ASSERT_TRUE(Core::Data::KeepUnreadableSave(SavePath(), error)) << error;
        // Keeping a save moves it away, which leaves the path free for the next one.
        EXPECT_FALSE(std::filesystem::exists(SavePath()));
    }
    // The clock source is static and would otherwise stay stopped for later tests.
    engine::WallClock::Reset();
    std::vector<Bytes> kept;
    for (const auto& file : Core::Data::KeptSaves(SavePath())) kept.push_back(ReadBytes(file));
    // Thirteen saves compete for ten places: numbers 0 to 8 stay, and the last place passes from 9
    // on to 12. This is an ASSERT because kept.back() below needs a file to be there.
    ASSERT_EQ(kept.size(), Core::Data::k_MaxKeptSaves);
    // The first nine in order, then the latest.
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) EXPECT_EQ(kept[i], unreadable[i]) << i;
    EXPECT_EQ(kept.back(), unreadable.back());
}

TEST_F(GameManagerTest, ASecondCopyRemovesItselfAndLeavesSaveAndStateAlone) {
    GameManager* first = MakeManager();
    // Moves the balance from 100 to 111, so a copy that reset the state would be noticed.
    first->AddCurrency(11);
    const Bytes saved = ReadBytes(SavePath());
    // The scene name matches the one SetUp gives story2, which the lookup by current scene relies
    // on further down.
    w.Load(R"({"objects":[{"id":"copy","components":[{"type":"Core.Game.GameManager"}]}]})", "Scene-story2");
    w.Step(2);
    EXPECT_EQ(GameManager::instance(), first);
    EXPECT_EQ(engine::World::Current().FindObjectsOfType<GameManager>().size(), 1u);
    EXPECT_EQ(first->GetCurrency(), 111);
    // Equal bytes mean the copy didn't save either, since another save would bring a new IV.
    EXPECT_EQ(ReadBytes(SavePath()), saved);
    // The persistent manager answers for the new scene.
    ASSERT_NE(first->GetLevelForCurrentScene(), nullptr);
    EXPECT_EQ(first->GetLevelForCurrentScene()->id, "story2");
    w.Load(R"({"objects":[]})", "Nowhere");
    EXPECT_EQ(first->GetLevelForCurrentScene(), nullptr);
}

TEST_F(GameManagerTest, VolumesReachTheMixerInDecibelsAndAreStoredAsGiven) {
    auto* mixer = w->assets().Create<engine::AudioMixer>("audio/test");
    // The parameters start at 5 dB, above the 0 dB that full volume gives, so a channel nobody has
    // touched is easy to tell apart.
    mixer->parameters = {{"Master", 5}, {"Sfx", 5}, {"Music", 5}};
    mixer->OnAssetLoaded();
    auto dB = [&](const char* name) {
        float value = 1000;
        EXPECT_TRUE(mixer->GetFloat(name, value)) << name;
        return value;
    };
    auto wire = [&](GameManager* m) {
        // Connected only after the manager exists, so start-up has no mixer to write to; the end
        // of the test depends on that.
        m->gameMixer = mixer;
        m->masterVolumeParameter = "Master";
        m->sfxVolumeParameter = "Sfx";
        m->musicVolumeParameter = "Music";
    };
    GameManager* manager = MakeManager();
    wire(manager);

    // Only the level sent to the mixer is clamped: 1.5 acts as 1 and gives 0 dB, -0.2 acts as 0
    // and gives -80 dB. The store keeps 1.5 and -0.2. Half volume gives about -12.1 dB, steeper
    // than the -6.02 dB of a plain 20·log10.
    manager->SetVolumes(1.5f, -0.2f, 0.5f, true);
    EXPECT_NEAR(dB("Master"), 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(dB("Sfx"), -80.0f);
    EXPECT_NEAR(dB("Music"), -12.1f, 0.05);
    float master = 0, sfx = 0, music = 0;
    manager->GetVolumes(master, sfx, music);
    EXPECT_EQ(std::vector<float>({master, sfx, music}), std::vector<float>({1.5f, -0.2f, 0.5f}));
    const nlohmann::json saved = DecryptIndependently(SavePath(), "device-A");
    EXPECT_EQ(saved["masterVolume"].get<float>(), 1.5f);
    // Read back as float on purpose: -0.2f widened to double isn't the double -0.2, so comparing
    // doubles would fail.
    EXPECT_EQ(saved["sfxVolume"].get<float>(), -0.2f);
    EXPECT_EQ(saved["musicVolume"].get<float>(), 0.5f);

    // Applied, not stored; a channel without a parameter name is skipped.
    const Bytes file = ReadBytes(SavePath());
    // If the nameless channel were still applied, its volume of 1 would raise Sfx to 0 dB; it has
    // to stay at -80 from the call before.
    manager->sfxVolumeParameter.clear();
    manager->SetVolumes(0.0f, 1.0f, 0.0f, false);
    EXPECT_FLOAT_EQ(dB("Master"), -80.0f);
    EXPECT_FLOAT_EQ(dB("Sfx"), -80.0f);
    EXPECT_FLOAT_EQ(dB("Music"), -80.0f);
    manager->GetVolumes(master, sfx, music);
    EXPECT_EQ(master, 1.5f);
    EXPECT_EQ(ReadBytes(SavePath()), file);

    // Without a mixer nothing is applied or stored, even with save.
    manager->gameMixer = nullptr;
    manager->SetVolumes(0.3f, 0.3f, 0.3f, true);
    manager->GetVolumes(master, sfx, music);
    EXPECT_EQ(master, 1.5f);
    EXPECT_EQ(ReadBytes(SavePath()), file);

    // The next run starts the mixer at the saved levels when its first scene starts.
    engine::World::Current().DestroyImmediate(&manager->gameObject());
    // Puts the parameters back to their starting 5 dB, so the levels seen below can't be left over
    // from the previous manager.
    ASSERT_TRUE(mixer->ClearFloat("Master") && mixer->ClearFloat("Sfx") && mixer->ClearFloat("Music"));
    wire(MakeManager());
    // Making the manager loads the volumes but doesn't apply them yet; that waits for the step
    // below.
    EXPECT_FLOAT_EQ(dB("Music"), 5.0f);
    w.Step();
    EXPECT_NEAR(dB("Master"), 0.0f, 1e-4);
    EXPECT_FLOAT_EQ(dB("Sfx"), -80.0f);
    EXPECT_NEAR(dB("Music"), -12.1f, 0.05);
}

TEST(GameManagerStoreTest, ReadingKeepsDefaultsAndRefusesValuesThatDoNotFit) {
    using Saver = Core::Data::JsonSaver<GameDataStore>;
    // Missing fields keep their defaults: the volumes stay at 1 and the star count becomes 0.
    GameDataStore partial = Saver::FromJsonText(R"({"currency":7,"completedLevels":[{"id":"a"}]})");
    GameDataStore expected;
    expected.currency = 7;
    expected.completedLevels = {{"a", 0}};
    EXPECT_EQ(partial, expected);
    EXPECT_EQ(Saver::ToJsonText(GameDataStore{}),
              R"({"masterVolume":1.0,"sfxVolume":1.0,"musicVolume":1.0,"currency":100,"completedLevels":[]})");
    // The numbers sit just outside their types or far beyond: -2147483649 is one below the
    // smallest 32-bit int, 4294967296 is 2^32 and would be cut to 0 stars, and 1e300 exceeds any
    // finite float. A level without an id is refused, whereas one without stars is accepted above.
    const char* const unreadable[] = {
        R"([1,2])",
        R"({"currency":1099511627776})",
        R"({"currency":-2147483649})",
        R"({"currency":1.5})",
        R"({"currency":"100"})",
        R"({"masterVolume":1e300})",
        R"({"sfxVolume":true})",
        R"({"completedLevels":{}})",
        R"({"completedLevels":[{"numberOfStars":3}]})",
        R"({"completedLevels":[{"id":"a","numberOfStars":4294967296}]})",
        R"({"completedLevels":[7]})",
    };
    for (const char* text : unreadable) EXPECT_THROW(Saver::FromJsonText(text), Core::Data::SaveError) << text;
}

TEST_F(GameManagerTest, LogarithmicDbTransform) {
    // Silence has a floor of -80 dB; a bare logarithm of 0 would be minus infinity.
    EXPECT_FLOAT_EQ(DbTransform::LogarithmicDbTransform(0.0f), -80.0f);
    EXPECT_NEAR(DbTransform::LogarithmicDbTransform(1.0f), 0.0f, 1e-4);
    EXPECT_NEAR(DbTransform::LogarithmicDbTransform(0.5f), -12.1f, 0.05);
}

TEST_F(GameManagerTest, ThePrefabLoadsWithTheShippedCatalogue) {
    engine::GameObject* root = engine::World::Current().CreatePersistentFromTemplate("core/game_manager");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->fileId(), "core-game-manager");
    auto* manager = root->GetComponent<GameManager>();
    ASSERT_NE(manager, nullptr);
    // This catalogue comes with the template; the fixture's m_catalogue isn't assigned here.
    ASSERT_NE(manager->levelList, nullptr);
    ASSERT_GE(manager->levelList->Count(), 1);
    for (const LevelItem& level : *manager->levelList) EXPECT_FALSE(level.sceneName.empty()) << level.id;
    EXPECT_EQ(manager->GetCurrency(), 100);
}

TEST_F(GameManagerTest, ABrokenInstallationLeavesTheSaveWhereItIs) {
    GameManager* first = MakeManager();
    first->CompleteLevel("story1", 3);
    const Bytes good = ReadBytes(SavePath());
    engine::World::Current().DestroyImmediate(&first->gameObject());

    // Without its key settings the game can neither read nor write the save.
    struct RestoreSettings {
        // The settings path is static, so the destructor puts it back even if an exception ends
        // the test early.
        ~RestoreSettings() {
            Core::Data::SaveSettings::SetFile(std::filesystem::path(BRIMWALD_DATA_DIR) / "settings" / "save.json");
        }
    } restore;
    Core::Data::SaveSettings::SetFile(m_folder / "no-such-settings.json");
    engine::LogCapture log;
    GameManager* broken = MakeManager();
    EXPECT_EQ(GameManager::instance(), broken);
    // Missing key settings must not be mistaken for an unreadable save: no reset, no copy kept
    // aside, and the file stays byte for byte the same. The manager still exists, but a change
    // throws because it can't be saved.
    EXPECT_FALSE(log.Contains("Failed to load data, resetting"));
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    EXPECT_THROW(broken->AddCurrency(5), Core::Data::SaveError);
    EXPECT_TRUE(Core::Data::KeptSaves(SavePath()).empty());
    EXPECT_EQ(ReadBytes(SavePath()), good);
    engine::World::Current().DestroyImmediate(&broken->gameObject());

    // Repaired, the next run reads the progress back.
    Core::Data::SaveSettings::SetFile(std::filesystem::path(BRIMWALD_DATA_DIR) / "settings" / "save.json");
    EXPECT_EQ(MakeManager()->GetStarsForLevel("story1"), 3);
}

TEST_F(GameManagerTest, VolumesTheSaveCannotHoldAreStoredInRangeAndTheSaveStaysReadable) {
    auto* mixer = w->assets().Create<engine::AudioMixer>("audio/test");
    mixer->parameters = {{"Master", 5}, {"Sfx", 5}, {"Music", 5}};
    mixer->OnAssetLoaded();
    GameManager* manager = MakeManager();
    // Needed although no level is checked: without a mixer SetVolumes stores nothing.
    manager->gameMixer = mixer;
    manager->SetVolumes(0.25f, 0.5f, 0.75f, true);
    const float inf = std::numeric_limits<float>::infinity();
    // JSON has no NaN or infinity. NaN leaves the stored 0.25 alone, and the infinities go to the
    // nearer end of the range, 1 and 0. Finite values outside the range, such as 1.5, are stored
    // as given.
    manager->SetVolumes(std::numeric_limits<float>::quiet_NaN(), inf, -inf, true);
    const nlohmann::json saved = DecryptIndependently(SavePath(), "device-A");
    EXPECT_EQ(saved["masterVolume"].get<float>(), 0.25f) << "NaN keeps the stored volume";
    EXPECT_EQ(saved["sfxVolume"].get<float>(), 1.0f);
    EXPECT_EQ(saved["musicVolume"].get<float>(), 0.0f);
    manager->AddCurrency(7);
    engine::World::Current().DestroyImmediate(&manager->gameObject());
    engine::LogCapture log;
    // 100 + 7 = 107; a save that couldn't be read would have brought the balance back to 100.
    EXPECT_EQ(MakeManager()->GetCurrency(), 107);
    EXPECT_FALSE(log.Contains("Failed to load data, resetting"));
}

TEST_F(GameManagerTest, EveryFailedSaveIsAnErrorAndThePlayerIsTold) {
    // The data folder cannot be made: a file stands where it should be.
    WriteBytes(m_folder / "blocked", Bytes{'x'});
    engine::Application::ResetForTesting();
    // Inside quotes the name isn't expanded as the macro is: this is the environment variable,
    // which supplies the data folder after the reset above.
    ScopedEnv dataDir("BRIMWALD_DATA_DIR", (m_folder / "blocked" / "data").string());
    engine::PlayerNotice::Clear();
    engine::LogCapture log;
    GameManager* manager = MakeManager();
    // The failed first save is logged and shown to the player, but not thrown, so the manager is
    // still made. Later changes do throw.
    EXPECT_GE(log.Count(engine::LogLevel::Error), 1);
    EXPECT_EQ(engine::PlayerNotice::Current(), std::string(Core::Game::k_NotSavingNotice));
    for (int attempt = 1; attempt <= 3; ++attempt) {
        log.Clear();
        EXPECT_THROW(manager->AddCurrency(10), Core::Data::SaveError);
        EXPECT_THROW(manager->CompleteLevel("story1", 2), Core::Data::SaveError);
        // The log is cleared before each attempt, so this counts one error per call. Failures
        // after the first must not go quiet, even when the same stars are reported again.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 2) << "attempt " << attempt;
    }
    engine::World::Current().DestroyImmediate(&manager->gameObject());

    // A save that works again takes the notice away.
    engine::Application::ResetForTesting();
    // Takes precedence over the environment variable, which is still set here.
    engine::Application::SetDataFolder(m_folder / "fine");
    // Shown by hand, so its disappearance can only come from a save that worked.
    engine::PlayerNotice::Show(Core::Game::k_NotSavingNotice);
    MakeManager()->AddCurrency(1);
    EXPECT_FALSE(engine::PlayerNotice::Current().has_value());
}
