/*
 * Shows a data folder's save and its preferences as text. The save goes through stages, each with
 * its own message on failure: find, read, check the length, decrypt with the folder's device
 * identifier, and parse. Results go to standard output and messages to standard error, so the
 * output can be piped. A failure returns 2.
 */
#include "app/SaveCommands.h"

#include "core/data/KeptSaves.h"
#include "core/data/SaveCodec.h"
#include "core/data/SaveSettings.h"
#include "core/game/GameDataStore.h"
#include "core/data/JsonSaver.h"
#include "core/prefs/PreferenceKeys.h"
#include "platform/services/Application.h"
#include "platform/services/PreferenceFile.h"
#include "platform/services/Preferences.h"

#include <iostream>
#include <optional>
#include <system_error>

namespace app {
namespace {

constexpr std::size_t k_IvLength = 16;

// Says on standard error where the saves set aside as unreadable are, so the player can put one back by hand.
void ListKeptSaves(const std::filesystem::path& save) {
    const auto kept = Core::Data::KeptSaves(save);
    if (kept.empty()) return;
    std::cerr << "brimwald: " << kept.size() << " unreadable save" << (kept.size() == 1 ? " was" : "s were")
              << " set aside (rename one to " << save.filename().string() << " to put it back):\n";
    for (const auto& copy : kept) std::cerr << "  " << copy.string() << "\n";
}

// Returns the exit code so that a caller can report and leave in one statement. The kept saves are
// listed here as well, since one of them may replace the save that failed.
int Fail(const std::filesystem::path& file, const std::string& why) {
    std::cerr << "brimwald: cannot show the save " << file.string() << ": " << why << "\n";
    ListKeptSaves(file);
    return 2;
}

}  // namespace

int RunSaveShow(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / "save";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec))
        return Fail(file, "there is no save file (missing: the game has not saved in this data folder)");

    std::optional<Core::Data::Bytes> bytes;
    try {
        bytes = Core::Data::ReadSaveFile(file.string());
    } catch (const std::exception& e) {
        return Fail(file, std::string("it cannot be read: ") + e.what());
    }
    if (!bytes) return Fail(file, "there is no save file (missing)");
    // Beyond the IV there must be at least one group of 16 bytes, and only whole ones: 48 bytes
    // pass (32 left), 40 do not (24 left), and neither do 16 (none left).
    if (bytes->size() <= k_IvLength || (bytes->size() - k_IvLength) % 16 != 0)
        return Fail(file, "it is damaged: cut short or not a save (" + std::to_string(bytes->size()) + " bytes)");

    std::string text;
    try {
        // The device identifier may live in the data folder: read it from this one.
        engine::Application::SetDataFolder(dataFolder);
        // Never made here: a tool changes nothing in the data folder.
        const auto device = engine::Application::ExistingDeviceId();
        // Thrown rather than returned, so that it reaches the handler below and gets the same
        // explanation as a failed decryption.
        if (!device) throw std::runtime_error("this data folder has no device identifier, so no save of this device");
        text = Core::Data::DecryptSaveBytes(*bytes, *device, Core::Data::SaveSettings::Current());
    } catch (const std::exception& e) {
        return Fail(file, std::string("it cannot be decrypted: it is damaged, or it was written on another device "
                                      "(under another device identifier) [") +
                              e.what() + "]");
    }
    // The parsed store is thrown away; only whether it parses matters. Decryption alone may not
    // reveal a wrong key, so the text is printed only after this check, and just as it was
    // decrypted.
    try {
        (void)Core::Data::JsonSaver<Core::Data::GameDataStore>::FromJsonText(text);
    } catch (const std::exception& e) {
        return Fail(file, std::string("it decrypts to something that is not a save: it is damaged, or it was "
                                      "written on another device [") +
                              e.what() + "]");
    }
    std::cout << text << "\n";
    ListKeptSaves(file);
    return 0;
}

// The entries are all read before the first is printed, so a store that cannot be read leaves no
// partial table on standard output.
int RunPrefsShow(const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / "prefs.sqlite3";
    std::error_code ec;
    // symlink_status does not follow links, so a link whose target is gone counts as present and
    // goes on to ReadFile instead of being reported as no preferences.
    if (!std::filesystem::exists(std::filesystem::symlink_status(file, ec))) {
        std::cerr << "brimwald: no preferences stored in " << dataFolder.string() << " (no prefs.sqlite3)\n";
        // Having no preferences yet is not a failure, unlike a missing save above.
        return 0;
    }
    std::vector<engine::PrefEntry> entries;
    try {
        // Read as a tool: nothing in the data folder is created, moved or changed, even for a damaged store.
        entries = engine::Preferences::ReadFile(file);
    } catch (const engine::PreferenceFileError& e) {
        std::cerr << "brimwald: cannot show the preferences " << file.string() << ": " << e.what() << "\n";
        return 2;
    }
    for (const engine::PrefEntry& entry : entries) {
        std::cout << entry.key << "\t" << entry.type << "\t" << entry.value;
        if (!Core::Prefs::FindPreferenceKey(entry.key)) std::cout << "\t(not a key of the game)";
        std::cout << "\n";
    }
    return 0;
}

}  // namespace app
