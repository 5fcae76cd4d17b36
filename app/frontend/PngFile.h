#pragma once
// PNG files through libpng: the window's screenshots, and reading them back for checks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace app::frontend {

// Images larger than this on either side are refused when read (a damaged or hostile header could ask for
// gigabytes); the window never draws more than 16384 pixels a side.
inline constexpr std::uint32_t k_MaxPngSide = 16384;

struct PngPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // height rows of width*4 bytes, top row first
};

// `rgb` holds height rows of width*3 bytes, top row first. Returns false and fills `error` when the file
// cannot be written.
bool WritePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgb,
              std::string& error);

// Any PNG (grey, palette, 16-bit, with or without alpha) as 8-bit RGBA. Returns false and fills `error` when the
// file cannot be read, is no PNG, is damaged or is larger than k_MaxPngSide on a side.
bool ReadPng(const std::filesystem::path& file, PngPicture& out, std::string& error);

}  // namespace app::frontend
