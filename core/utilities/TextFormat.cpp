/*
 * Fills numbered placeholders in one left-to-right pass over a pattern, and prints numbers through
 * one shared snprintf helper into a fixed buffer, which the string-returning versions copy.
 */
#include "core/utilities/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace Core::Utilities {

std::string ToUpper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string FormatText(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size();) {
        const std::size_t close = pattern[i] == '{' ? pattern.find('}', i) : std::string::npos;
        // "{}" and an unclosed brace fail here and are copied as text; "{{0}" keeps its first
        // brace and still fills "{0}".
        if (close != std::string::npos && close > i + 1) {
            const std::string index = pattern.substr(i + 1, close - i - 1);
            if (std::all_of(index.begin(), index.end(), [](unsigned char c) { return std::isdigit(c); }) &&
                index.size() < 4) {
                const std::size_t n = std::stoul(index);
                if (n < args.size()) {
                    // The argument is not scanned again, so braces inside it stay literal.
                    out += args[n];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += pattern[i++];
    }
    return out;
}

namespace {
PrintedNumber Printed(const char* format, int digits, double value) {
    PrintedNumber out;
    const int n = std::snprintf(out.text, sizeof out.text, format, digits, value);
    // snprintf returns the untruncated length: 1e70 with two decimals needs 74 characters, so size
    // is capped at the 63 stored.
    out.size = n > 0 ? std::min(n, static_cast<int>(sizeof out.text) - 1) : 0;
    return out;
}
}  // namespace

// Seven significant digits, as a stream of precision 7 writes them.
PrintedNumber PrintNumber(double value) { return Printed("%.*g", 7, value); }
// printf would treat a negative precision as omitted and print six decimals.
PrintedNumber PrintFixed(double value, int decimals) { return Printed("%.*f", decimals < 0 ? 0 : decimals, value); }

std::string NumberText(double value) { return std::string(PrintNumber(value).view()); }
std::string FixedText(double value, int decimals) { return std::string(PrintFixed(value, decimals).view()); }

}  // namespace Core::Utilities
