/*
 * Loads the key derivation settings on first use and shares them for the rest of the run.
 * Current() finds the file, has Load() check it and caches the result; SetFile() changes the path
 * and drops the cache, so the next Current() reads again. One mutex guards the path and the cache,
 * while Load() touches neither and can be called on its own.
 */
#include "core/data/SaveSettings.h"

#include "platform/crypto/Crypto.h"
#include "platform/engine/Errors.h"
#include "platform/engine/JsonInput.h"
#include "platform/services/GameContent.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>

namespace Core::Data {
namespace {

struct SettingsState {
    std::mutex mutex;
    std::optional<std::filesystem::path> file;  // unset: the game data's settings/save.json
    // Kept alive for the run once read: Current() hands out references to it.
    std::shared_ptr<const SaveSettings> current;
    // Settings replaced by SetFile() stay here and are not freed during the run, because callers
    // may still hold references to them.
    std::vector<std::shared_ptr<const SaveSettings>> retired;
};

SettingsState& SettingsStateOf() {
    static SettingsState state;
    return state;
}

// The settings file, found with the game data on first use. Call with the state's mutex held.
std::filesystem::path SettingsFileLocked(SettingsState& s) {
    // The path is stored only once found, so after a failure the next call looks again.
    if (!s.file) {
        try {
            s.file = engine::GameContent::Folder() / "settings" / "save.json";
        } catch (const engine::LoadError& e) {
            throw SaveError(std::string("save settings: ") + e.what());
        }
    }
    return *s.file;
}

}  // namespace

SaveSettings SaveSettings::Load(const std::filesystem::path& file) {
    auto fail = [&](const std::string& why) -> SaveError {
        return SaveError("save settings " + file.string() + ": " + why);
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) throw fail("cannot open the file");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json j;
    try {
        j = engine::ParseJsonInput(text.str());
    } catch (const engine::JsonInputError& e) {
        throw fail(std::string("not valid JSON: ") + e.what());
    }
    if (!j.is_object()) throw fail("not a JSON object");
    SaveSettings settings;
    auto salt = j.find("salt");
    if (salt == j.end() || !salt->is_string()) throw fail("\"salt\" must be a string of 64 hex digits");
    try {
        settings.salt = engine::crypto::FromHex(salt->get<std::string>());
    } catch (const engine::crypto::CryptoError& e) {
        throw fail(std::string("\"salt\": ") + e.what());
    }
    // FromHex accepts other lengths, so the size is tested after decoding: 62 digits would give 31
    // bytes.
    if (settings.salt.size() != k_SaltLength) throw fail("\"salt\" must be 32 bytes (64 hex digits)");
    auto iterations = j.find("iterations");
    if (iterations == j.end() || !iterations->is_number_integer()) throw fail("\"iterations\" must be a whole number");
    // A value too big for long long turns negative here, as 18446744073709551615 becomes -1, and
    // the range check refuses it. The upper limit also makes the cast to int lossless.
    const auto count = iterations->get<long long>();
    if (count < 1 || count > 10'000'000) throw fail("\"iterations\" must be between 1 and 10000000");
    settings.iterations = static_cast<int>(count);
    return settings;
}

const SaveSettings& SaveSettings::Current() {
    SettingsState& s = SettingsStateOf();
    std::lock_guard lock(s.mutex);
    // The lock is held while the file is read, so threads arriving together cause one load. If
    // Load throws, nothing is cached and the next call tries again.
    if (!s.current) s.current = std::make_shared<const SaveSettings>(Load(SettingsFileLocked(s)));
    return *s.current;
}

std::filesystem::path SaveSettings::File() {
    std::lock_guard lock(SettingsStateOf().mutex);
    return SettingsFileLocked(SettingsStateOf());
}

void SaveSettings::SetFile(const std::filesystem::path& file) {
    SettingsState& s = SettingsStateOf();
    std::lock_guard lock(s.mutex);
    s.file = file;
    // References handed out earlier stay valid.
    if (s.current) s.retired.push_back(std::move(s.current));
    s.current.reset();
}

}  // namespace Core::Data
