/*
 * Checks saving a store to disk as plain and as encrypted JSON, from the exact bytes written to
 * the refusal of damaged files, broken settings and places that cannot be written. The fixture
 * gives each test its own data folder and a fixed device id; the encryption key comes from that id
 * together with the salt and iteration count in the settings file. Several tests derive the key
 * themselves and encrypt or decrypt by hand, so the file layout is checked without relying on the
 * saver. Loads that must fail are given a store with unusual values, which shows whether any of it
 * was touched.
 */
#include "core/data/EncryptedJsonSaver.h"
#include "core/data/JsonSaver.h"
#include "core/data/SaveSettings.h"

#include "platform/crypto/Crypto.h"
#include "platform/services/Application.h"
#include "platform/services/DurableFile.h"
#include "services/ServicesTestSupport.h"
#include "tests/core/data/SaveTestRecord.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

using namespace Core::Data;
using SaveTest::Store;
using testsupport::ScopedEnv;
using testsupport::ReadBytes;
using testsupport::TempFolder;
using testsupport::WriteBytes;

namespace {

// Compared byte for byte with a saved default store, so member order, number format and the lack
// of spaces all count. The bad-input test uses it again, once unencrypted and once with a stray
// brace added before encryption.
const std::string k_NewStoreJson =
    R"({"masterVolume":1.0,"sfxVolume":1.0,"musicVolume":1.0,"currency":100,"completedLevels":[]})";

// The salt and iterations read straight from the shipped settings file, not through SaveSettings.
struct ShippedSettings {
    Bytes salt;
    int iterations;
};
// A missing member throws through at(), so a test stops there instead of deriving a key from a
// made-up default.
ShippedSettings ReadShippedSettings() {
    std::ifstream in(std::filesystem::path(BRIMWALD_DATA_DIR) / "settings" / "save.json");
    const auto j = nlohmann::json::parse(in);
    return {engine::crypto::FromHex(j.at("salt").get<std::string>()), j.at("iterations").get<int>()};
}

// A store that differs from every default, to tell "untouched" from "reset".
Store Sentinel() {
    Store s;
    s.currency = -777;
    s.musicVolume = 0.25f;
    s.completedLevels = {{"sentinel", 2}};
    return s;
}

// A new fixture is built for each test. Its members exist before SetUp runs, so the folder is
// there when it is handed to Application.
class SaverTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Application::ResetForTesting();
        engine::Application::SetDataFolder(m_folder.Path());
    }
    // The injector, the settings file and the application state outlive a single test. Putting
    // them back here rather than at the end of a test body also covers tests that stop early at a
    // failed ASSERT; otherwise a later test could run with a failing disk or broken settings.
    void TearDown() override {
        engine::DurableFile::SetFailureInjectorForTesting(nullptr);
        SaveSettings::SetFile(std::filesystem::path(BRIMWALD_DATA_DIR) / "settings" / "save.json");
        engine::Application::ResetForTesting();
    }
    std::filesystem::path SavePath() const { return m_folder / "save"; }

    TempFolder m_folder;
    // This id goes into the key, so a file encrypted by hand for "device-A" can be read by a saver
    // that is given no id of its own.
    ScopedEnv m_device{"BRIMWALD_DEVICE_ID", "device-A"};
};

}  // namespace

TEST_F(SaverTest, FileNameIsDataFolderSlashBaseName) {
    JsonSaver<Store> saver("save");
    EXPECT_EQ(saver.Filename(), m_folder.Path().string() + "/save");
    EXPECT_EQ(FileSaver<Store>::GetFinalSaveFilename("other"), m_folder.Path().string() + "/other");
}

TEST_F(SaverTest, JsonSaverWritesTheOneLineTextOfThePart) {
    JsonSaver<Store> saver("save");
    saver.Save(Store{});
    const Bytes file = ReadBytes(SavePath());
    EXPECT_EQ(std::string(file.begin(), file.end()), k_NewStoreJson);
    // Starting from a default store would let a Load that does nothing pass, since the saved store
    // is all defaults.
    Store loaded = Sentinel();
    ASSERT_TRUE(saver.Load(loaded));
    EXPECT_EQ(loaded, Store{});
}

TEST_F(SaverTest, EncryptedRoundTrip) {
    EncryptedJsonSaver<Store> saver("save");
    Store store = SaveTest::StoreWithLevels(50);
    // An id outside ASCII takes several bytes per character and must come through both JSON and
    // encryption unchanged.
    store.completedLevels.push_back({"drachenhöhle-✓", 3});
    saver.Save(store);
    Store loaded;
    ASSERT_TRUE(saver.Load(loaded));
    EXPECT_EQ(loaded, store);
}

TEST_F(SaverTest, EncryptedSaveDecryptsIndependentlyWithTheDocumentedLayout) {
    EncryptedJsonSaver<Store> saver("save");
    const Store store = SaveTest::StoreWithLevels(3);
    saver.Save(store);

    // docs/save-format.md: IV (16 bytes) then AES-256-CBC/PKCS#7 under
    // PBKDF2-HMAC-SHA1(device id, salt, iterations), 32 bytes.
    const Bytes file = ReadBytes(SavePath());
    // The IV plus one cipher block is the least possible size: PKCS#7 adds 1 to 16 bytes of
    // padding even when the text already fills its last block. For the same reason the rest is a
    // whole number of blocks.
    ASSERT_GE(file.size(), 32u);
    ASSERT_EQ((file.size() - 16) % 16, 0u);
    const ShippedSettings settings = ReadShippedSettings();
    EXPECT_EQ(settings.salt.size(), 32u);
    EXPECT_EQ(settings.iterations, 1000);
    // AES-256 needs a 32-byte key, so the derivation is asked for exactly that many.
    const Bytes key = engine::crypto::Pbkdf2HmacSha1("device-A", settings.salt, settings.iterations, 32);
    const Bytes iv(file.begin(), file.begin() + 16);
    const Bytes cipher(file.begin() + 16, file.end());
    const Bytes plain = engine::crypto::Aes256CbcDecrypt(key, iv, cipher);
    const std::string text(plain.begin(), plain.end());

    // None of the stored ids holds a space or line break, so finding one would mean the JSON was
    // written with formatting.
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find(' '), std::string::npos);
    // StoreWithLevels gives level i 1 + i % 3 stars, hence 2, 3 and 1.
    const nlohmann::json expected = {
        {"masterVolume", 0.75},
        {"sfxVolume", 1.0},
        {"musicVolume", 1.0},
        {"currency", 4321},
        {"completedLevels",
         {{{"id", "level-01"}, {"numberOfStars", 2}},
          {{"id", "level-02"}, {"numberOfStars", 3}},
          {{"id", "level-03"}, {"numberOfStars", 1}}}}};
    // Comparing parsed objects ignores member order, so the start of the raw text is checked as
    // well: rfind with position 0 can match only at the very beginning.
    EXPECT_EQ(nlohmann::json::parse(text), expected);
    // Members in the Part's order.
    EXPECT_EQ(text.rfind(R"({"masterVolume":0.75,"sfxVolume":1.0,"musicVolume":1.0,"currency":4321,)", 0), 0u) << text;
}

TEST_F(SaverTest, AFileEncryptedOutsideTheGameLoads) {
    const ShippedSettings settings = ReadShippedSettings();
    const Bytes key = engine::crypto::Pbkdf2HmacSha1("device-A", settings.salt, settings.iterations, 32);
    // The buffer serves first as the IV and then as the start of the file, so the encryption must
    // run before the cipher text is appended to it.
    Bytes file = engine::crypto::RandomBytes(16);
    const Bytes cipher =
        engine::crypto::Aes256CbcEncrypt(key, file, engine::crypto::AsBytes(R"({"currency":5,"sfxVolume":0.5})"));
    file.insert(file.end(), cipher.begin(), cipher.end());
    WriteBytes(SavePath(), file);

    EncryptedJsonSaver<Store> saver("save");
    Store loaded;
    ASSERT_TRUE(saver.Load(loaded));
    Store expected;  // absent members keep their defaults
    expected.currency = 5;
    expected.sfxVolume = 0.5f;
    EXPECT_EQ(loaded, expected);
}

TEST_F(SaverTest, TwoSavesOfTheSameStoreHaveEqualLengthAndDifferentIvs) {
    EncryptedJsonSaver<Store> saver("save");
    const Store store = SaveTest::StoreWithLevels(5);
    saver.Save(store);
    const Bytes first = ReadBytes(SavePath());
    saver.Save(store);
    const Bytes second = ReadBytes(SavePath());
    // The padded length depends only on the length of the text, which is the same both times. A
    // fresh IV for each save keeps equal stores from giving equal files.
    EXPECT_EQ(first.size(), second.size());
    EXPECT_NE(Bytes(first.begin(), first.begin() + 16), Bytes(second.begin(), second.begin() + 16));
}

TEST_F(SaverTest, LoadWithoutFileReturnsFalseAndCreatesNothing) {
    EncryptedJsonSaver<Store> saver("save");
    // The two ways of loading differ when there is no file: Load returns false and resets the
    // store to its defaults, while TryLoad reports NoFile and leaves the store as it was.
    Store data = Sentinel();
    EXPECT_FALSE(saver.Load(data));
    EXPECT_EQ(data, Store{});
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    Store untouched = Sentinel();
    EXPECT_EQ(saver.TryLoad(untouched).status, LoadStatus::NoFile);
    EXPECT_EQ(untouched, Sentinel());
}

TEST_F(SaverTest, AnotherDeviceCannotLoad) {
    EncryptedJsonSaver<Store>("save").Save(SaveTest::StoreWithLevels(2));
    // The second argument supplies the device id in place of the environment, so both routes to a
    // foreign key are tried here.
    EncryptedJsonSaver<Store> other("save", [] { return std::string("device-B"); });
    Store data = Sentinel();
    EXPECT_THROW(other.Load(data), SaveError);
    EXPECT_EQ(data, Sentinel());
    ScopedEnv device("BRIMWALD_DEVICE_ID", "device-B");
    // Built after the variable has changed, so the new id applies whether it is read on
    // construction or on first use.
    EncryptedJsonSaver<Store> viaEnv("save");
    const LoadResult result = viaEnv.TryLoad(data);
    EXPECT_EQ(result.status, LoadStatus::Unreadable);
    // The message must name the file that could not be read.
    EXPECT_NE(result.error.find(SavePath().string()), std::string::npos) << result.error;
    EXPECT_EQ(data, Sentinel());
}

TEST_F(SaverTest, DeleteRemovesTheFile) {
    EncryptedJsonSaver<Store> saver("save");
    saver.Save(Store{});
    saver.Delete();
    EXPECT_FALSE(std::filesystem::exists(SavePath()));
    // Deleting a save that is already gone is not an error.
    EXPECT_NO_THROW(saver.Delete());
}

// Torn-write safety: a save that fails midway leaves the previous save readable.
class SaverTornWriteTest : public SaverTest, public ::testing::WithParamInterface<engine::DurableFile::Step> {};

TEST_P(SaverTornWriteTest, FailedSaveKeepsThePreviousSave) {
    EncryptedJsonSaver<Store> saver("save");
    const Store old = SaveTest::StoreWithLevels(4);
    saver.Save(old);
    const auto failing = GetParam();
    // Returning false makes that step fail. Only the step under test does; the ones before it run
    // for real, so the save breaks off exactly there.
    engine::DurableFile::SetFailureInjectorForTesting([failing](engine::DurableFile::Step s) { return s != failing; });
    // The new save has ten times as many levels as the old one, so a mixture of the two could not
    // pass for the old store.
    EXPECT_THROW(saver.Save(SaveTest::StoreWithLevels(40)), SaveError);
    // Cleared before loading, so the check below runs on a disk that works normally.
    engine::DurableFile::SetFailureInjectorForTesting(nullptr);
    Store loaded;
    ASSERT_TRUE(saver.Load(loaded));
    EXPECT_EQ(loaded, old);
    // A second entry would be a temporary file left behind by the broken save.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(m_folder.Path())) ++entries;
    EXPECT_EQ(entries, 1) << "only the save itself";
}

// Rename is included although it comes last: until it succeeds, the old file must still be the one
// in place.
INSTANTIATE_TEST_SUITE_P(SaverEveryStepBeforeRename, SaverTornWriteTest,
                         ::testing::Values(engine::DurableFile::Step::Create, engine::DurableFile::Step::WriteBytes,
                                           engine::DurableFile::Step::SyncFile, engine::DurableFile::Step::Rename));

TEST_F(SaverTest, UnwritableLocationThrowsAndKeepsNothingHalfWritten) {
    // The save's place is taken by a folder: no save can be written there.
    std::filesystem::create_directory(SavePath());
    EncryptedJsonSaver<Store> saver("save");
    EXPECT_THROW(saver.Save(Store{}), SaveError);
    EXPECT_TRUE(std::filesystem::is_directory(SavePath()));
    Store data = Sentinel();
    // Something exists at the path, so this is Unreadable and not NoFile, which would look like a
    // first start.
    EXPECT_EQ(saver.TryLoad(data).status, LoadStatus::Unreadable);
    EXPECT_EQ(data, Sentinel());
}

namespace {

// Each maker gets the bytes of a valid save, so cuts and flipped bits start from real data. Makers
// that build their input from nothing ignore it.
struct BadInput {
    const char* name;
    std::function<Bytes(const Bytes& goodSave)> make;
};

// Encrypts with the correct key and layout, so decryption succeeds and any refusal has to come
// from the JSON or its members.
Bytes EncryptForDeviceA(std::string_view text) {
    const ShippedSettings settings = ReadShippedSettings();
    const Bytes key = engine::crypto::Pbkdf2HmacSha1("device-A", settings.salt, settings.iterations, 32);
    Bytes file = engine::crypto::RandomBytes(16);
    const Bytes cipher = engine::crypto::Aes256CbcEncrypt(key, file, engine::crypto::AsBytes(text));
    file.insert(file.end(), cipher.begin(), cipher.end());
    return file;
}

}  // namespace

TEST_F(SaverTest, BadInputsFailCleanly) {
    EncryptedJsonSaver<Store> saver("save");
    saver.Save(SaveTest::StoreWithLevels(6));
    const Bytes good = ReadBytes(SavePath());
    // Guarantees enough bytes for every cut below, including the one that removes a whole block
    // after the IV.
    ASSERT_GE(good.size(), 64u);
    // Two of the cuts keep whole blocks, so a length check alone cannot catch them. The half cut
    // rounds down to a block: with a file of 304 bytes, 288 / 32 * 16 + 16 leaves 160. The plain
    // JSON row makes sure that unencrypted text is not accepted as a fallback.
    const std::vector<BadInput> inputs{
        {"empty file", [](const Bytes&) { return Bytes{}; }},
        {"5 bytes", [](const Bytes& g) { return Bytes(g.begin(), g.begin() + 5); }},
        {"15 bytes", [](const Bytes& g) { return Bytes(g.begin(), g.begin() + 15); }},
        {"IV only", [](const Bytes& g) { return Bytes(g.begin(), g.begin() + 16); }},
        {"cut by one byte", [](const Bytes& g) { return Bytes(g.begin(), g.end() - 1); }},
        {"cut by one block", [](const Bytes& g) { return Bytes(g.begin(), g.end() - 16); }},
        {"cut to half", [](const Bytes& g) { return Bytes(g.begin(), g.begin() + 16 + (g.size() - 16) / 32 * 16); }},
        {"10 random bytes", [](const Bytes&) { return engine::crypto::RandomBytes(10); }},
        {"last byte flipped", [](const Bytes& g) { Bytes b = g; b.back() ^= 0x5a; return b; }},
        {"plain JSON", [](const Bytes&) { return Bytes(k_NewStoreJson.begin(), k_NewStoreJson.end()); }},
        {"encrypted non-JSON", [](const Bytes&) { return EncryptForDeviceA("not json at all"); }},
        {"encrypted JSON array", [](const Bytes&) { return EncryptForDeviceA("[1,2,3]"); }},
        {"encrypted wrong member type", [](const Bytes&) { return EncryptForDeviceA(R"({"currency":"lots"})"); }},
        {"encrypted level without id", [](const Bytes&) { return EncryptForDeviceA(R"({"completedLevels":[{}]})"); }},
        {"encrypted trailing garbage", [](const Bytes&) { return EncryptForDeviceA(k_NewStoreJson + "}"); }},
        {"encrypted invalid UTF-8", [](const Bytes&) { return EncryptForDeviceA("{\"completedLevels\":[{\"id\":\"\xff\"}]}"); }},
    };
    for (const BadInput& input : inputs) {
        SCOPED_TRACE(input.name);
        WriteBytes(SavePath(), input.make(good));
        Store data = Sentinel();
        // Each input goes through both ways of loading: TryLoad must report the failure with a
        // message, Load must throw, and neither may write anything into the store before the whole
        // file has been accepted.
        const LoadResult result = saver.TryLoad(data);
        EXPECT_EQ(result.status, LoadStatus::Unreadable);
        EXPECT_FALSE(result.error.empty());
        EXPECT_EQ(data, Sentinel());
        EXPECT_THROW(saver.Load(data), SaveError);
        EXPECT_EQ(data, Sentinel());
    }
    // Ten random bytes, over and over: never a crash, never a partly filled store.
    for (int i = 0; i < 50; ++i) {
        // The bytes go in directly, without a file. Ten are fewer than the 16 of an IV, so no
        // round can succeed by chance.
        Store data = Sentinel();
        EXPECT_FALSE(saver.LoadFromBytes(engine::crypto::RandomBytes(10), data).Ok());
        EXPECT_EQ(data, Sentinel());
    }
}

TEST_F(SaverTest, ShippedSettingsAreTheFixedSaltAndThousandIterations) {
    const SaveSettings settings = SaveSettings::Load(std::filesystem::path(BRIMWALD_DATA_DIR) / "settings" / "save.json");
    // Pinned as literals because both values feed the key: with another salt or count, saves that
    // players already have could no longer be decrypted.
    EXPECT_EQ(engine::crypto::ToHex(settings.salt), "dd23bb242dd06a4030b254da288a65ed9aecdfad09e98c2ee6aa25c5f317c365");
    EXPECT_EQ(settings.iterations, 1000);
    // The settings in use by default must be those of the shipped file.
    EXPECT_EQ(SaveSettings::Current().salt, settings.salt);
}

TEST_F(SaverTest, BrokenSettingsFileStopsSavingAndLoading) {
    EncryptedJsonSaver<Store> saver("save");
    saver.Save(SaveTest::StoreWithLevels(1));
    const Bytes before = ReadBytes(SavePath());
    // In order: no text, cut-off JSON, an array instead of an object, no salt, a salt of only 2
    // bytes, a salt ending in a digit that is not hex, zero iterations, and a count given as a
    // string.
    const std::vector<std::string> broken{
        "", "{", "[]", R"({"iterations":1000})", R"({"salt":"abcd","iterations":1000})",
        R"({"salt":"dd23bb242dd06a4030b254da288a65ed9aecdfad09e98c2ee6aa25c5f317c36z","iterations":1000})",
        R"({"salt":"dd23bb242dd06a4030b254da288a65ed9aecdfad09e98c2ee6aa25c5f317c365","iterations":0})",
        R"({"salt":"dd23bb242dd06a4030b254da288a65ed9aecdfad09e98c2ee6aa25c5f317c365","iterations":"1000"})"};
    for (const std::string& text : broken) {
        SCOPED_TRACE(text);
        // The stream is a temporary that closes at the end of its statement, so the text is
        // completely written before the settings are read.
        const auto file = m_folder / "broken-settings.json";
        { std::ofstream(file) << text; }
        EXPECT_THROW(SaveSettings::Load(file), SaveError);
        // The saver has already saved once with good settings and must still refuse now, so it may
        // not go on using the ones from that save. Naming a broken file does not throw by itself;
        // the error comes when the settings are needed.
        SaveSettings::SetFile(file);
        EXPECT_THROW(saver.Save(Store{}), SaveError);
        Store data = Sentinel();
        // A good save is on disk, but without settings there is no key for it. That must show as
        // Unreadable, not as a missing save.
        EXPECT_EQ(saver.TryLoad(data).status, LoadStatus::Unreadable);
        EXPECT_EQ(data, Sentinel());
    }
    EXPECT_EQ(ReadBytes(SavePath()), before) << "the save is never overwritten without settings";
    // A settings file that does not exist blocks saving just like a broken one. TearDown puts the
    // shipped file back.
    SaveSettings::SetFile(m_folder / "no-such-file.json");
    EXPECT_THROW(saver.Save(Store{}), SaveError);
}
