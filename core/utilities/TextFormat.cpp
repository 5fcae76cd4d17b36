#include "core/utilities/TextFormat.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <sstream>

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
        if (close != std::string::npos && close > i + 1) {
            const std::string index = pattern.substr(i + 1, close - i - 1);
            if (std::all_of(index.begin(), index.end(), [](unsigned char c) { return std::isdigit(c); }) &&
                index.size() < 4) {
                const std::size_t n = std::stoul(index);
                if (n < args.size()) {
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

std::string NumberText(double value) {
    std::ostringstream out;
    out.precision(7);
    out << value;
    return out.str();
}

std::string FixedText(double value, int decimals) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals < 0 ? 0 : decimals, value);
    return buffer;
}

}  // namespace Core::Utilities
