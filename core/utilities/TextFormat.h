#pragma once
// Small text helpers for interface strings: upper case, and "{0}", "{1}", ... placeholders filled in order.
#include <string>
#include <vector>

namespace Core::Utilities {

std::string ToUpper(std::string text);
// Replaces every "{i}" with args[i]; placeholders without an argument stay as they are.
std::string FormatText(const std::string& pattern, const std::vector<std::string>& args);

}  // namespace Core::Utilities
