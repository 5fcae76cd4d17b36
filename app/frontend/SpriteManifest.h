#pragma once
// Where the interface's pictures are: each data folder's ui/sprites.json (earlier folders win) gives a sprite name
// its PNG file under ui/, nine-slice border and pixel density; a name it does not list is the file NAME.png.
// No GL, so the tests check the shipped sprites through it too.
#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace app::frontend {

struct SpriteEntry {
    std::string file;                          // under ui/ of a data folder
    std::array<float, 4> border{0, 0, 0, 0};  // nine-slice border in file pixels: left, bottom, right, top
    float pixelsPerUnit = 1;                   // file pixels per canvas unit
};

class SpriteManifest {
public:
    // Reads each folder's ui/sprites.json; a manifest that cannot be read is warned about and skipped.
    explicit SpriteManifest(std::vector<std::filesystem::path> dataFolders);

    // The name an Image's `sprite` setting stands for: a leading "ui/" is the folder itself and may be written.
    static std::string NameOf(const std::string& spriteName);
    // The entry of a sprite name (its file NAME.png when the manifests do not list it).
    SpriteEntry EntryOf(const std::string& spriteName) const;
    // The picture file of an entry, first in the data folders; empty when there is none or the file would
    // climb out of the ui folders (names come from scene files).
    std::filesystem::path FileOf(const SpriteEntry& entry) const;

private:
    std::vector<std::filesystem::path> m_folders;
    std::map<std::string, SpriteEntry> m_entries;
};

}  // namespace app::frontend
