/*
 * Holds the parts of GameManagerBase that need no template parameter: setting an unreadable save
 * aside while loading, making volumes storable, and turning a failed save into a log entry, a
 * notice and an exception.
 */
#include "core/game/GameManagerBase.h"

#include "core/data/KeptSaves.h"

#include <filesystem>
#include <system_error>

namespace Core::Game::detail {

bool KeepUnreadableSave(const std::string& path, const std::string& reason) {
    std::string error;
    const auto kept = Core::Data::KeepUnreadableSave(path, error);
    if (!kept) {
        engine::Log::Error(engine::Str("[GAME] Could not set the unreadable save ", path, " aside: ", error, " (",
                                       reason, ")"));
        return false;
    }
    const std::filesystem::path file(path);
    engine::Log::Warning(engine::Str("[GAME] Unreadable save kept as ", kept->string(), " (", reason, "); ",
                                     Core::Data::KeptSaves(file).size(), " set-aside saves in ",
                                     file.parent_path().string()));
    return true;
}

// Finite values pass through unclamped: 1.5 stays 1.5, while NaN with a previous 0.4 gives 0.4.
float StorableVolume(float volume, float previous) {
    if (std::isnan(volume)) return previous;
    if (std::isinf(volume)) return volume > 0 ? 1.0f : 0.0f;
    return volume;
}

void ReportFailedSave(const std::string& reason) {
    // Log and notice come before the throw, since nothing after it would run.
    engine::Log::Error(engine::Str("[GAME] Progress could not be saved: ", reason));
    engine::PlayerNotice::Show(k_NotSavingNotice);
    throw Core::Data::SaveError(reason);
}

}  // namespace Core::Game::detail
