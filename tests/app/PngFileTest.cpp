// PNG files through libpng: what the window writes reads back pixel for pixel, and files that are no PNG, are
// cut short, damaged or claim a size beyond what is read are refused with a reason rather than read.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "app/frontend/PngFile.h"
#include "services/ServicesTestSupport.h"

namespace {

using app::frontend::PngPicture;
using app::frontend::ReadPng;
using app::frontend::WritePng;

std::vector<std::uint8_t> Bytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                static_cast<std::streamsize>(bytes.size()));
}

TEST(PngFileTest, WhatIsWrittenReadsBackPixelForPixel) {
    testsupport::TempFolder folder;
    const int w = 3, h = 2;
    const std::vector<std::uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
    std::string error;
    ASSERT_TRUE(WritePng(folder / "shot.png", w, h, rgb, error)) << error;
    PngPicture picture;
    ASSERT_TRUE(ReadPng(folder / "shot.png", picture, error)) << error;
    ASSERT_EQ(picture.width, w);
    ASSERT_EQ(picture.height, h);
    for (int i = 0; i < w * h; ++i) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(picture.rgba[i * 4 + c], rgb[i * 3 + c]) << "pixel " << i;
        EXPECT_EQ(picture.rgba[i * 4 + 3], 255);
    }
    // Pixels that do not match the size, or a folder that does not exist, are reported, not written.
    EXPECT_FALSE(WritePng(folder / "bad.png", 4, 2, rgb, error));
    EXPECT_FALSE(WritePng(folder / "missing" / "shot.png", w, h, rgb, error));
    EXPECT_FALSE(error.empty());
}

TEST(PngFileTest, RefusesWhatIsNoReadablePng) {
    testsupport::TempFolder folder;
    std::string error;
    ASSERT_TRUE(WritePng(folder / "good.png", 2, 2, std::vector<std::uint8_t>(12, 128), error)) << error;
    const std::vector<std::uint8_t> good = Bytes(folder / "good.png");

    std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    std::vector<std::uint8_t> flipped = good;
    flipped[good.size() - 20] ^= 0xff;  // inside the pixel data: its CRC no longer holds
    // A header claiming 100000 pixels a side, with a CRC that holds, so only the size check stops it.
    std::vector<std::uint8_t> huge = good;
    const std::uint32_t side = 100000;
    for (int i = 0; i < 4; ++i) huge[16 + i] = huge[20 + i] = static_cast<std::uint8_t>(side >> (24 - 8 * i));
    const uLong crc = crc32(0L, huge.data() + 12, 17);
    for (int i = 0; i < 4; ++i) huge[29 + i] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));

    const std::vector<std::pair<const char*, std::vector<std::uint8_t>>> cases = {
        {"empty", {}},
        {"text", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'}},
        {"cut short", cut},
        {"damaged", flipped},
        {"too large", huge},
    };
    for (const auto& [name, bytes] : cases) {
        Put(folder / "case.png", bytes);
        PngPicture picture;
        error.clear();
        EXPECT_FALSE(ReadPng(folder / "case.png", picture, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
        EXPECT_TRUE(picture.rgba.empty()) << name;
    }
    PngPicture picture;
    EXPECT_FALSE(ReadPng(folder / "absent.png", picture, error));
}

}  // namespace
