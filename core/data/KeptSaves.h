#pragma once
// Saves set aside because they could not be read (damaged, or written under another device identifier): each is
// kept beside the save under its own time-stamped name, "save.unreadable-20261223T144500Z" (a "-2", "-3"...
// suffix when two fall in one second), for recovery by hand, and never overwritten.
//
// At most k_MaxKeptSaves are kept. A file identical to one already kept is not kept twice. When the limit is
// reached, the newest kept copy makes room for the next: the first ones set aside (those most likely to hold the
// real progress, put aside before any reset) are never removed by the game.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Core::Data {

inline constexpr std::size_t k_MaxKeptSaves = 10;

// The kept copies of the save at savePath, oldest first.
std::vector<std::filesystem::path> KeptSaves(const std::filesystem::path& savePath);

// Moves the save at savePath aside under a new kept name and returns that name (or the name of the identical copy
// already kept, the save then being removed). Returns nullopt, leaving the save where it is, when it cannot be
// moved; `error` then says why.
std::optional<std::filesystem::path> KeepUnreadableSave(const std::filesystem::path& savePath, std::string& error);

}  // namespace Core::Data
