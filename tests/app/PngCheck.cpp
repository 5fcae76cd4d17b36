// Checks a screenshot the window wrote: a well-formed PNG (read with libpng, as the window writes it) that is not
// one flat colour, optionally holding or lacking a colour,
// or differing from another screenshot; --region limits the colour and difference checks to a rectangle
// (pixels, from the top-left corner).
//   png_check FILE [--region X,Y,W,H] [--has RRGGBB]... [--lacks RRGGBB]... [--differs OTHER.png]
// Exit 0 when every check holds, 1 otherwise (the reason on stderr).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <string>
#include <vector>

#include "app/frontend/PngFile.h"

namespace {

int Fail(const std::string& why) {
    std::cerr << "png_check: " << why << "\n";
    return 1;
}

}  // namespace

struct Picture {
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<std::uint8_t> pixels;
};

// Decodes the file into `out` (libpng checks the signature, the chunk CRCs and the pixel data); the reason it
// cannot, or "".
std::string Decode(const std::string& file, Picture& out) {
    app::frontend::PngPicture picture;
    std::string error;
    if (!app::frontend::ReadPng(file, picture, error)) return error;
    out = {static_cast<std::uint32_t>(picture.width), static_cast<std::uint32_t>(picture.height), 4,
           std::move(picture.rgba)};
    return "";
}

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0)
        return Fail("usage: png_check FILE [--region X,Y,W,H] [--has RRGGBB]... [--lacks RRGGBB]... [--differs OTHER]");
    Picture picture;
    if (std::string why = Decode(argv[1], picture); !why.empty()) return Fail(why);
    const std::uint32_t width = picture.width, height = picture.height;
    const int channels = picture.channels;
    const std::vector<std::uint8_t>& pixels = picture.pixels;
    std::uint32_t rx = 0, ry = 0, rw = width, rh = height;
    for (int i = 2; i + 1 < argc; i += 2)
        if (std::string(argv[i]) == "--region") {
            if (std::sscanf(argv[i + 1], "%u,%u,%u,%u", &rx, &ry, &rw, &rh) != 4 || rw == 0 || rh == 0 ||
                rx + rw > width || ry + rh > height)
                return Fail(std::string("bad region ") + argv[i + 1]);
        }
    auto at = [&](std::uint32_t x, std::uint32_t y) { return (std::size_t(y) * width + x) * std::size_t(channels); };

    std::set<std::uint32_t> colours;
    for (std::uint32_t y = ry; y < ry + rh; ++y)
        for (std::uint32_t x = rx; x < rx + rw; ++x) {
            std::size_t i = at(x, y);
            colours.insert((std::uint32_t(pixels[i]) << 16) | (std::uint32_t(pixels[i + 1]) << 8) | pixels[i + 2]);
        }
    if (colours.size() < 2) return Fail("the image is a single colour");

    // Rendering and blending round colours: accept each channel within a small tolerance.
    auto holds = [&](std::uint32_t want) {
        for (std::uint32_t c : colours) {
            int dr = int(c >> 16) - int(want >> 16), dg = int((c >> 8) & 255) - int((want >> 8) & 255);
            int db = int(c & 255) - int(want & 255);
            if (std::abs(dr) <= 6 && std::abs(dg) <= 6 && std::abs(db) <= 6) return true;
        }
        return false;
    };
    for (int i = 2; i + 1 < argc; i += 2) {
        std::string flag = argv[i], hex = argv[i + 1];
        std::uint32_t want = static_cast<std::uint32_t>(std::strtoul(hex.c_str(), nullptr, 16));
        if (flag == "--has" && !holds(want)) return Fail("no pixel has the colour " + hex);
        if (flag == "--lacks" && holds(want)) return Fail("some pixel has the colour " + hex);
        if (flag == "--differs") {
            Picture other;
            if (std::string why = Decode(hex, other); !why.empty()) return Fail(hex + ": " + why);
            if (other.width != width || other.height != height) return Fail(hex + " has another size");
            // Differing by more than rounding in a tenth of the region's pixels.
            std::size_t differing = 0;
            for (std::uint32_t y = ry; y < ry + rh; ++y)
                for (std::uint32_t x = rx; x < rx + rw; ++x) {
                    std::size_t i = at(x, y), j = (std::size_t(y) * width + x) * std::size_t(other.channels);
                    int d = 0;
                    for (int k = 0; k < 3; ++k) d = std::max(d, std::abs(int(pixels[i + k]) - int(other.pixels[j + k])));
                    if (d > 24) ++differing;
                }
            if (differing * 10 < std::size_t(rw) * rh)
                return Fail("only " + std::to_string(differing) + " pixels of the region differ from " + hex);
            std::cout << "png_check: " << differing << " of " << std::size_t(rw) * rh << " pixels differ from " << hex
                      << "\n";
        }
        if (flag != "--has" && flag != "--lacks" && flag != "--differs" && flag != "--region")
            return Fail("unknown option " + flag);
    }
    std::cout << "png_check: " << argv[1] << " " << width << "x" << height << ", " << colours.size()
              << " colours\n";
    return 0;
}
