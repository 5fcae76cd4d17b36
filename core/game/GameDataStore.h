#pragma once
// The persisted game data: the generic part (volumes, coin balance) and the game's part (completed levels with
// their best star counts). Saved as one JSON object whose members are the fields under their exact names, the
// base record's first:
//   {"masterVolume":1.0,"sfxVolume":1.0,"musicVolume":1.0,"currency":100,"completedLevels":[]}
// Reading starts from a fresh default store, so members absent from an older file keep their defaults; a
// member of the wrong type, a whole number outside 32 bits or a volume outside the float range fails the load.
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace Core::Data {

// Hooks a data store may run around saving and loading (the save and load steps do not call them).
class IDataStore {
public:
    virtual ~IDataStore() = default;
    virtual void PreSave() = 0;
    virtual void PostLoad() = 0;
};

class GameDataStoreBase : public IDataStore {
public:
    float masterVolume = 1;  // volumes on a 0..1 scale (stored as given, not clamped)
    float sfxVolume = 1;
    float musicVolume = 1;
    int currency = 100;      // the player's coin balance; no lower bound

protected:
    GameDataStoreBase() = default;
    GameDataStoreBase(const GameDataStoreBase&) = default;
    GameDataStoreBase& operator=(const GameDataStoreBase&) = default;
    bool BaseEquals(const GameDataStoreBase& other) const;
};

struct LevelSaveData {
    std::string id;          // the level id
    int numberOfStars = 0;   // the best star count earned

    LevelSaveData() = default;
    LevelSaveData(std::string levelId, int numberOfStarsEarned) : id(std::move(levelId)), numberOfStars(numberOfStarsEarned) {}
    bool operator==(const LevelSaveData&) const = default;
};

class GameDataStore final : public GameDataStoreBase {
public:
    // One entry per level id, in the order the levels were first completed.
    std::vector<LevelSaveData> completedLevels;

    // Keeps the larger of the stored and the new star count, or appends a new entry.
    void CompleteLevel(const std::string& levelId, int starsEarned);
    bool IsLevelCompleted(const std::string& levelId) const;
    // The stars of the first entry with that id, 0 when there is none.
    int GetNumberOfStarForLevel(const std::string& levelId) const;

    void PreSave() override;   // logs "[GAME] Saving Game"
    void PostLoad() override;  // logs "[GAME] Loaded Game"

    bool operator==(const GameDataStore& other) const {
        return BaseEquals(other) && completedLevels == other.completedLevels;
    }
};

// ---- JSON (templates over the JSON type, so the saver keeps the member order) ---------------------------------
namespace detail {
// Values that do not fit fail the load (the saver reports them as an unreadable save).
template <typename Json>
int SaveInt(const Json& value, const char* member) {
    if (value.is_number_unsigned()) {
        const auto v = value.template get<std::uint64_t>();
        if (v <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(v);
    } else if (value.is_number_integer()) {
        const auto v = value.template get<std::int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) return static_cast<int>(v);
    }
    throw std::invalid_argument(std::string(member) + " must be a whole number of 32 bits");
}
template <typename Json>
float SaveFloat(const Json& value, const char* member) {
    if (value.is_number()) {
        const auto v = value.template get<double>();
        if (std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max()) return static_cast<float>(v);
    }
    throw std::invalid_argument(std::string(member) + " must be a number");
}
// JSON has no NaN or infinity (they would be written as null, which no reader takes): the writer puts a volume
// the store should never hold back in range, NaN as the default 1.
inline float WritableVolume(float v) {
    if (std::isnan(v)) return 1.0f;
    if (std::isinf(v)) return v > 0 ? 1.0f : 0.0f;
    return v;
}
}  // namespace detail

template <typename Json>
void to_json(Json& j, const LevelSaveData& level) {
    j = Json::object();
    j["id"] = level.id;
    j["numberOfStars"] = level.numberOfStars;
}

template <typename Json>
void from_json(const Json& j, LevelSaveData& level) {
    if (!j.is_object()) throw std::invalid_argument("a completed level must be an object");
    LevelSaveData fresh;
    fresh.id = j.at("id").template get<std::string>();
    if (auto it = j.find("numberOfStars"); it != j.end())
        fresh.numberOfStars = detail::SaveInt(*it, "numberOfStars");
    level = std::move(fresh);
}

template <typename Json>
void to_json(Json& j, const GameDataStore& store) {
    j = Json::object();
    j["masterVolume"] = detail::WritableVolume(store.masterVolume);
    j["sfxVolume"] = detail::WritableVolume(store.sfxVolume);
    j["musicVolume"] = detail::WritableVolume(store.musicVolume);
    j["currency"] = store.currency;
    Json levels = Json::array();
    for (const LevelSaveData& level : store.completedLevels) {
        Json entry;
        to_json(entry, level);
        levels.push_back(std::move(entry));
    }
    j["completedLevels"] = std::move(levels);
}

template <typename Json>
void from_json(const Json& j, GameDataStore& store) {
    if (!j.is_object()) throw std::invalid_argument("the save must be a JSON object");
    GameDataStore fresh;
    if (auto it = j.find("masterVolume"); it != j.end()) fresh.masterVolume = detail::SaveFloat(*it, "masterVolume");
    if (auto it = j.find("sfxVolume"); it != j.end()) fresh.sfxVolume = detail::SaveFloat(*it, "sfxVolume");
    if (auto it = j.find("musicVolume"); it != j.end()) fresh.musicVolume = detail::SaveFloat(*it, "musicVolume");
    if (auto it = j.find("currency"); it != j.end()) fresh.currency = detail::SaveInt(*it, "currency");
    if (auto it = j.find("completedLevels"); it != j.end()) {
        if (!it->is_array()) throw std::invalid_argument("completedLevels must be a list");
        for (const auto& entry : *it) {
            LevelSaveData level;
            from_json(entry, level);
            fresh.completedLevels.push_back(std::move(level));
        }
    }
    store = std::move(fresh);
}

}  // namespace Core::Data
