#pragma once
// Small text helpers for interface strings: upper case, and "{0}", "{1}", ... placeholders filled in order.
#include <string>
#include <string_view>
#include <vector>

namespace Core::Utilities {

std::string ToUpper(std::string text);
// Replaces every "{i}" with args[i]; placeholders without an argument stay as they are.
std::string FormatText(const std::string& pattern, const std::vector<std::string>& args);
// A number as people read it: no trailing zeros, no exponent for everyday sizes (25, 12.5, 0.75).
std::string NumberText(double value);
// A number with exactly `decimals` digits after the point (12.50).
std::string FixedText(double value, int decimals);

// The characters of NumberText and FixedText, written into a buffer of the caller's (nothing allocated).
struct PrintedNumber {
    char text[64];
    int size = 0;
    std::string_view view() const { return {text, static_cast<std::size_t>(size)}; }
};
PrintedNumber PrintNumber(double value);
PrintedNumber PrintFixed(double value, int decimals);

}  // namespace Core::Utilities
