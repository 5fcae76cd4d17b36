#pragma once
// A record shaped like the level-progress GameDataStore, for the saver tests, the save fuzz target and the
// save benchmark (which cannot wait for the real store). Its JSON hooks are templates over the
// JSON type, as core/data/JsonSaver.h asks, so members keep the Part's order.
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace SaveTest {

struct Level {
    std::string id;
    int numberOfStars = 0;
    bool operator==(const Level&) const = default;
};

struct Store {
    float masterVolume = 1.f;
    float sfxVolume = 1.f;
    float musicVolume = 1.f;
    int currency = 100;
    std::vector<Level> completedLevels;
    bool operator==(const Store&) const = default;
};

template <typename Json>
void to_json(Json& j, const Level& l) {
    j = Json::object();
    j["id"] = l.id;
    j["numberOfStars"] = l.numberOfStars;
}

template <typename Json>
void from_json(const Json& j, Level& l) {
    Level fresh;
    fresh.id = j.at("id").template get<std::string>();
    fresh.numberOfStars = j.value("numberOfStars", 0);
    l = std::move(fresh);
}

template <typename Json>
void to_json(Json& j, const Store& s) {
    j = Json::object();
    j["masterVolume"] = s.masterVolume;
    j["sfxVolume"] = s.sfxVolume;
    j["musicVolume"] = s.musicVolume;
    j["currency"] = s.currency;
    j["completedLevels"] = s.completedLevels;
}

template <typename Json>
void from_json(const Json& j, Store& s) {
    Store fresh;  // members absent from the text keep their defaults
    fresh.masterVolume = j.value("masterVolume", fresh.masterVolume);
    fresh.sfxVolume = j.value("sfxVolume", fresh.sfxVolume);
    fresh.musicVolume = j.value("musicVolume", fresh.musicVolume);
    fresh.currency = j.value("currency", fresh.currency);
    if (auto it = j.find("completedLevels"); it != j.end())
        fresh.completedLevels = it->template get<std::vector<Level>>();
    s = std::move(fresh);
}

// A store with n completed levels ("level-01", ...), stars cycling 1..3.
inline Store StoreWithLevels(int n) {
    Store s;
    s.currency = 4321;
    s.masterVolume = 0.75f;
    for (int i = 1; i <= n; ++i)
        s.completedLevels.push_back({"level-" + std::string(i < 10 ? "0" : "") + std::to_string(i), 1 + i % 3});
    return s;
}

}  // namespace SaveTest
