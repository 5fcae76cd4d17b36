// Checks a screenshot the window wrote: a well-formed PNG (read with libpng, as the window writes it) that is not
// one flat colour, optionally holding or lacking a colour,
// or differing from another screenshot; --region limits the colour and difference checks to a rectangle
// (pixels, from the top-left corner).
//   png_check FILE [--region X,Y,W,H] [--has RRGGBB]... [--lacks RRGGBB]... [--differs OTHER.png]
//             [--figure-unlike OTHER.png]... [--colours N] [--area NAME:X,Y,W,H:KIND]...
// --colours N fails when the picture holds fewer than N distinct colours. --area checks a rectangle of its own
// for what a player must see there: KIND "sky" (mostly bright or blue-ish, little green: daylight, dusk or a
// red volcanic sky), "ground" (mostly not sky-like and not one flat colour) or "figure" (something standing out
// from what surrounds it: at least 15% of the area differs clearly from the mean colour of its border, as the
// dragon does from the ground and sky round it). --figure-unlike fails when the figure of the region (its pixels
// unlike its border) has nearly the mean colour of the other picture's figure there and much the same mix of hues
// (over 60% in common): another dragon in the same place, not the same one turned a little.
// Exit 0 when every check holds, 1 otherwise (the reason on stderr).
#include <algorithm>
#include <cmath>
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

struct AreaRect {
    std::uint32_t x = 0, y = 0, w = 0, h = 0;
};

// The pixels of a rectangle that stand out from it: those differing clearly (by more than 60 over the three
// channels) from the mean colour of its border. Their share of the rectangle and their mean colour.
struct StandingFigure {
    static constexpr int k_HueBins = 12, k_GreyBins = 3;
    double share = 0;
    double mean[3] = {0, 0, 0};
    // Shares of the figure's pixels by hue (30-degree bins), then the greys (dark, middle, light).
    double colours[k_HueBins + k_GreyBins] = {};
};

// The bin of StandingFigure::colours a pixel falls in.
int ColourBin(const std::uint8_t* p) {
    const double r = p[0] / 255.0, g = p[1] / 255.0, b = p[2] / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b}), chroma = high - low;
    if (high < 0.12 || chroma < 0.2 * high)
        return StandingFigure::k_HueBins + std::min(StandingFigure::k_GreyBins - 1, int(high * StandingFigure::k_GreyBins));
    double hue = high == r ? std::fmod((g - b) / chroma + 6.0, 6.0) : high == g ? (b - r) / chroma + 2.0 : (r - g) / chroma + 4.0;
    return std::min(StandingFigure::k_HueBins - 1, int(hue * StandingFigure::k_HueBins / 6.0));
}

// How much two figures' colours overlap: 1 for the same mix of hues and greys, 0 for none in common.
double ColourOverlap(const StandingFigure& a, const StandingFigure& b) {
    double overlap = 0;
    for (int i = 0; i < StandingFigure::k_HueBins + StandingFigure::k_GreyBins; ++i)
        overlap += std::min(a.colours[i], b.colours[i]);
    return overlap;
}

StandingFigure StandingFigureIn(const Picture& picture, AreaRect r) {
    auto pixel = [&](std::uint32_t column, std::uint32_t row) {
        return &picture.pixels[(std::size_t(row) * picture.width + column) * std::size_t(picture.channels)];
    };
    double border[3] = {0, 0, 0};
    std::size_t edge = 0;
    for (std::uint32_t row = r.y; row < r.y + r.h; ++row)
        for (std::uint32_t column = r.x; column < r.x + r.w; ++column) {
            if (row != r.y && row != r.y + r.h - 1 && column != r.x && column != r.x + r.w - 1) continue;
            const std::uint8_t* p = pixel(column, row);
            for (int k = 0; k < 3; ++k) border[k] += p[k];
            ++edge;
        }
    for (double& c : border) c /= double(edge);
    StandingFigure figure;
    std::size_t standing = 0;
    for (std::uint32_t row = r.y; row < r.y + r.h; ++row)
        for (std::uint32_t column = r.x; column < r.x + r.w; ++column) {
            const std::uint8_t* p = pixel(column, row);
            double d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(double(p[k]) - border[k]);
            if (d <= 60) continue;
            ++standing;
            for (int k = 0; k < 3; ++k) figure.mean[k] += p[k];
            figure.colours[ColourBin(p)] += 1;
        }
    if (standing > 0) {
        for (double& c : figure.mean) c /= double(standing);
        for (double& c : figure.colours) c /= double(standing);
    }
    figure.share = double(standing) / (double(r.w) * double(r.h));
    return figure;
}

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

// One --area check (see the header); the reason it fails, or "".
std::string CheckArea(const std::string& spec, const Picture& picture) {
    const std::uint32_t width = picture.width, height = picture.height;
    const int channels = picture.channels;
    const std::vector<std::uint8_t>& pixels = picture.pixels;
    const std::size_t colon = spec.find(':'), kindAt = spec.find(':', colon + 1);
    std::uint32_t x = 0, y = 0, w = 0, h = 0;
    if (colon == std::string::npos || kindAt == std::string::npos ||
        std::sscanf(spec.c_str() + colon + 1, "%u,%u,%u,%u", &x, &y, &w, &h) != 4 || w == 0 || h == 0 ||
        x + w > width || y + h > height)
        return "bad area " + spec;
    const std::string name = spec.substr(0, colon), kind = spec.substr(kindAt + 1);
    std::size_t skyLike = 0, total = 0;
    double brightness = 0, brightness2 = 0;
    std::set<std::uint32_t> colours;
    for (std::uint32_t row = y; row < y + h; ++row)
        for (std::uint32_t column = x; column < x + w; ++column) {
            const std::size_t i = (std::size_t(row) * width + column) * std::size_t(channels);
            const int r = pixels[i], g = pixels[i + 1], b = pixels[i + 2];
            colours.insert((std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b));
            // Sky: blue above green, or a bright haze, or a red-orange glow; never a green or earthen mid-tone.
            const bool blue = b > g && b > 90, haze = r + g + b > 560, glow = r > 150 && r > g + 50 && g < 150;
            if (blue || haze || glow) ++skyLike;
            const double l = (0.2126 * r + 0.7152 * g + 0.0722 * b) / 255.0;
            brightness += l;
            brightness2 += l * l;
            ++total;
        }
    const double share = double(skyLike) / double(total);
    const double mean = brightness / double(total);
    const double spread = std::sqrt(std::max(0.0, brightness2 / double(total) - mean * mean));
    if (kind == "sky") {
        if (share < 0.6) return name + ": no sky (" + std::to_string(int(share * 100)) + "% of the area looks like sky)";
    } else if (kind == "ground") {
        if (share > 0.5) return name + ": no ground (" + std::to_string(int(share * 100)) + "% of the area looks like sky)";
        if (spread < 0.004) return name + ": the ground is one flat colour";
    } else if (kind == "figure") {
        const StandingFigure figure = StandingFigureIn(picture, AreaRect{x, y, w, h});
        if (figure.share < 0.15)
            return name + ": nothing stands out there (" + std::to_string(int(figure.share * 100)) +
                   "% of the area differs from its surroundings)";
        std::cout << "png_check: " << name << ": " << int(figure.share * 100) << "% of the area stands out\n";
    } else {
        return "bad area kind " + kind;
    }
    std::cout << "png_check: " << name << " holds: " << int(share * 100) << "% sky-like, " << colours.size()
              << " colours\n";
    return "";
}

int main(int argc, char** argv) {
    if (argc < 2 || argc % 2 != 0)
        return Fail("usage: png_check FILE [--region X,Y,W,H] [--has RRGGBB]... [--lacks RRGGBB]... [--differs OTHER] "
                    "[--figure-unlike OTHER] [--colours N] [--area NAME:X,Y,W,H:sky|ground|figure]...");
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
        if (flag == "--figure-unlike") {
            Picture other;
            if (std::string why = Decode(hex, other); !why.empty()) return Fail(hex + ": " + why);
            if (other.width != width || other.height != height) return Fail(hex + " has another size");
            const StandingFigure mine = StandingFigureIn(picture, AreaRect{rx, ry, rw, rh}), theirs = StandingFigureIn(other, AreaRect{rx, ry, rw, rh});
            double d = 0;
            for (int k = 0; k < 3; ++k) d += std::abs(mine.mean[k] - theirs.mean[k]);
            auto colour = [](const StandingFigure& f) {
                char text[8];
                std::snprintf(text, sizeof text, "%02x%02x%02x", int(f.mean[0]), int(f.mean[1]), int(f.mean[2]));
                return std::string(text);
            };
            if (mine.share < 0.05 || theirs.share < 0.05) return Fail("no figure in the region to compare with " + hex);
            // Alike when both the mean colour and the mix of hues are close: a green dragon with dark red wings
            // can average to the brown of another, but its hues do not overlap the brown one's.
            const double overlap = ColourOverlap(mine, theirs);
            if (d < 30 && overlap > 0.6)
                return Fail("the figure's colour " + colour(mine) + " is nearly that of " + hex + "'s, " + colour(theirs) +
                            ", their hues overlapping " + std::to_string(int(overlap * 100)) + "%");
            std::cout << "png_check: the figure's colour " << colour(mine) << ", " << hex << "'s " << colour(theirs)
                      << ", hues overlapping " << int(overlap * 100) << "%\n";
        }
        if (flag == "--colours") {
            std::set<std::uint32_t> all;
            for (std::size_t i = 0; i + 2 < pixels.size(); i += std::size_t(channels))
                all.insert((std::uint32_t(pixels[i]) << 16) | (std::uint32_t(pixels[i + 1]) << 8) | pixels[i + 2]);
            const unsigned long wanted = std::strtoul(hex.c_str(), nullptr, 10);
            if (all.size() < wanted)
                return Fail("only " + std::to_string(all.size()) + " colours, fewer than " + hex);
        }
        if (flag == "--area") {
            if (std::string why = CheckArea(hex, picture); !why.empty()) return Fail(why);
        }
        if (flag != "--has" && flag != "--lacks" && flag != "--differs" && flag != "--region" && flag != "--colours" &&
            flag != "--area" && flag != "--figure-unlike")
            return Fail("unknown option " + flag);
    }
    std::cout << "png_check: " << argv[1] << " " << width << "x" << height << ", " << colours.size()
              << " colours\n";
    return 0;
}
