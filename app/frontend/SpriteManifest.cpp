/*
 * Merges the sprite lists of several data folders into one map when constructed, then answers
 * lookups from it without changing it. A caller turns a name into an entry with EntryOf, then the
 * entry into a path with FileOf, which searches the disk.
 */
#include "app/frontend/SpriteManifest.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace app::frontend {

SpriteManifest::SpriteManifest(std::vector<std::filesystem::path> dataFolders) : m_folders(std::move(dataFolders)) {
    // Later folders first, so that an earlier folder's entry replaces a later one's.
    for (auto it = m_folders.rbegin(); it != m_folders.rend(); ++it) {
        const std::filesystem::path file = *it / "ui" / "sprites.json";
        std::ifstream in(file);
        // A folder need not have a manifest: without one it still serves pictures through FileOf.
        if (!in) continue;
        try {
            const nlohmann::json doc = nlohmann::json::parse(in);
            for (const auto& [name, value] : doc.at("sprites").items()) {
                SpriteEntry e;
                // An entry without a file throws, as does a border of fewer than four numbers, and
                // the catch below ends this manifest's reading.
                e.file = value.at("file").get<std::string>();
                e.pixelsPerUnit = value.value("pixelsPerUnit", 1.0f);
                if (e.pixelsPerUnit <= 0) e.pixelsPerUnit = 1;
                if (value.contains("border"))
                    for (std::size_t k = 0; k < 4; ++k) e.border[k] = std::max(0.0f, value.at("border").at(k).get<float>());
                m_entries[name] = e;
            }
        } catch (const std::exception& ex) {
            engine::Log::Warning(engine::Str("[UI] ignoring ", file.string(), ": ", ex.what()));
        }
    }
}

std::string SpriteManifest::NameOf(const std::string& spriteName) {
    return spriteName.rfind("ui/", 0) == 0 ? spriteName.substr(3) : spriteName;
}

SpriteEntry SpriteManifest::EntryOf(const std::string& spriteName) const {
    const std::string name = NameOf(spriteName);
    if (auto it = m_entries.find(name); it != m_entries.end()) return it->second;
    SpriteEntry entry;
    entry.file = name + ".png";
    return entry;
}

std::filesystem::path SpriteManifest::FileOf(const SpriteEntry& entry) const {
    if (entry.file.empty() || entry.file.find("..") != std::string::npos || entry.file[0] == '/') return {};
    std::error_code ec;
    for (const auto& folder : m_folders) {
        // The folder that listed the entry is not remembered: a picture in an earlier folder is
        // taken even when a later one listed it.
        std::filesystem::path p = folder / "ui" / entry.file;
        if (std::filesystem::is_regular_file(p, ec)) return p;
    }
    return {};
}

}  // namespace app::frontend
