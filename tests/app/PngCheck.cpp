// Checks a screenshot the window wrote: a well-formed PNG (signature, chunk CRCs, 8-bit RGB/RGBA, pixel
// data that inflates to the right size) that is not one flat colour, optionally holding or lacking a colour,
// or differing from another screenshot; --region limits the colour and difference checks to a rectangle
// (pixels, from the top-left corner).
//   png_check FILE [--region X,Y,W,H] [--has RRGGBB]... [--lacks RRGGBB]... [--differs OTHER.png]
// Exit 0 when every check holds, 1 otherwise (the reason on stderr).
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& d, std::size_t at) {
    return (std::uint32_t(d[at]) << 24) | (std::uint32_t(d[at + 1]) << 16) | (std::uint32_t(d[at + 2]) << 8) |
           std::uint32_t(d[at + 3]);
}

int Fail(const std::string& why) {
    std::cerr << "png_check: " << why << "\n";
    return 1;
}

int Paeth(int a, int b, int c) {
    int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

struct Picture {
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<std::uint8_t> pixels;
};

// Decodes the file into `out`; the reason it cannot, or "".
std::string Decode(const std::string& file, Picture& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::string("cannot open ") + file;
    std::vector<std::uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (d.size() < 8 || !std::equal(signature, signature + 8, d.begin())) return "not a PNG file";

    std::uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<std::uint8_t> packed;
    bool ended = false;
    for (std::size_t at = 8; at + 12 <= d.size() && !ended;) {
        std::uint32_t length = U32(d, at);
        if (at + 12 + length > d.size()) return "truncated chunk";
        std::string type(d.begin() + static_cast<long>(at + 4), d.begin() + static_cast<long>(at + 8));
        uLong crc = crc32(0L, d.data() + at + 4, length + 4);
        if (crc != U32(d, at + 8 + length)) return "bad CRC in chunk " + type;
        const std::uint8_t* body = d.data() + at + 8;
        if (type == "IHDR") {
            std::vector<std::uint8_t> h(body, body + 13);
            width = U32(h, 0);
            height = U32(h, 4);
            if (h[8] != 8 || (h[9] != 2 && h[9] != 6) || h[12] != 0) return "only 8-bit RGB/RGBA, no interlace";
            channels = h[9] == 2 ? 3 : 4;
        } else if (type == "IDAT") {
            packed.insert(packed.end(), body, body + length);
        } else if (type == "IEND") {
            ended = true;
        }
        at += 12 + length;
    }
    if (!ended || width == 0 || height == 0) return "missing IHDR, IDAT or IEND";

    const std::size_t stride = std::size_t(width) * std::size_t(channels);
    std::vector<std::uint8_t> raw((stride + 1) * height);
    uLongf rawSize = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &rawSize, packed.data(), static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size())
        return "pixel data does not inflate to " + std::to_string(width) + "x" + std::to_string(height);

    std::vector<std::uint8_t> pixels(stride * height), previous(stride, 0);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t filter = raw[y * (stride + 1)];
        const std::uint8_t* src = &raw[y * (stride + 1) + 1];
        std::uint8_t* row = &pixels[y * stride];
        for (std::size_t x = 0; x < stride; ++x) {
            int a = x >= std::size_t(channels) ? row[x - channels] : 0, b = previous[x];
            int c = x >= std::size_t(channels) ? previous[x - channels] : 0;
            int predictor = filter == 0 ? 0 : filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2
                          : filter == 4 ? Paeth(a, b, c) : -1;
            if (predictor < 0) return "unknown row filter";
            row[x] = static_cast<std::uint8_t>(src[x] + predictor);
        }
        previous.assign(row, row + stride);
    }

    out = {width, height, channels, std::move(pixels)};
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
