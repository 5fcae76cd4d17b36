// The shipped art and sound (models, pictures, sound files under data/) stay small enough to keep the
// repository and the download light: 30 MB together at most.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

TEST(ShippedArt, ModelsPicturesAndSoundsStayUnder30MBTogether) {
    constexpr std::uintmax_t k_Cap = 30ull * 1024 * 1024;
    const std::set<std::string> artAndSound{".glb", ".gltf", ".bin", ".png", ".jpg", ".ktx2", ".ogg", ".wav"};
    std::uintmax_t total = 0;
    std::set<std::string> kinds;
    std::vector<std::pair<std::uintmax_t, std::string>> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(BRIMWALD_DATA_DIR)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (!artAndSound.contains(ext)) continue;
        kinds.insert(ext);
        total += entry.file_size();
        files.emplace_back(entry.file_size(), entry.path().lexically_relative(BRIMWALD_DATA_DIR).generic_string());
    }
    // Counting nothing would pass for the wrong reason (the data moved, the extensions changed).
    for (const char* shipped : {".glb", ".png", ".ogg"}) EXPECT_TRUE(kinds.contains(shipped)) << "no " << shipped << " found";
    std::sort(files.rbegin(), files.rend());
    std::string largest;
    for (std::size_t i = 0; i < std::min<std::size_t>(files.size(), 8); ++i)
        largest += "\n  " + files[i].second + " " + std::to_string(files[i].first / 1024) + " kB";
    EXPECT_LE(total, k_Cap) << "art and sound take " << total / 1024 << " kB; the largest:" << largest;
}

}  // namespace
