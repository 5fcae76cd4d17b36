#pragma once
// Writes 8-bit RGB images as PNG files (screenshots of the window).
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app::frontend {

// `rgb` holds height rows of width*3 bytes, top row first. Returns false and fills `error` when the file
// cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& error);

}  // namespace app::frontend
