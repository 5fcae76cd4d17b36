#pragma once
// JsonSaver: the record as one line of compact JSON (nlohmann/json).
//
// The record type T converts through nlohmann's ADL hooks to_json/from_json. Write them as
// templates over the JSON type,
//     template <typename Json> void to_json(Json& j, const MyRecord& r);
//     template <typename Json> void from_json(const Json& j, MyRecord& r);
// and the saver uses nlohmann::ordered_json, so members are written in the order to_json sets
// them (the save file's fixed order). Hooks for nlohmann::json alone also work; members are then
// written in alphabetical order, which loads the same.
//
// from_json should start from the defaults (j.value("currency", 100), ...) so that members absent
// from an older file keep their default; a member of the wrong type makes the load fail.
// A load never hands back a partly filled record: it converts into a fresh T and assigns only
// when everything succeeded.
#include "core/data/FileSaver.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <type_traits>
#include <utility>

namespace Core::Data {

namespace detail {
template <typename T>
using SaveJson = std::conditional_t<std::is_constructible_v<nlohmann::ordered_json, const T&>, nlohmann::ordered_json,
                                    nlohmann::json>;
}  // namespace detail

template <typename T>
class JsonSaver : public FileSaver<T> {
public:
    explicit JsonSaver(std::string_view baseFilename) : FileSaver<T>(baseFilename) {}

    // The compact JSON text of a record (no indentation, UTF-8 kept as it is).
    static std::string ToJsonText(const T& data) {
        try {
            detail::SaveJson<T> j = data;
            return j.dump();
        } catch (const nlohmann::json::exception& e) {
            throw SaveError(std::string("cannot convert the record to JSON: ") + e.what());
        }
    }

    // A record from JSON text; throws SaveError (never returns a partial record).
    static T FromJsonText(std::string_view text) {
        try {
            const auto j = detail::SaveJson<T>::parse(text);
            T record{};
            j.get_to(record);
            return record;
        } catch (const SaveError&) {
            throw;
        } catch (const std::exception& e) {
            throw SaveError(std::string("save is not a valid record: ") + e.what());
        }
    }

    void Save(const T& data) override { this->WriteText(ToJsonText(data)); }

    bool Load(T& data) override {
        LoadResult result = TryLoad(data);
        switch (result.status) {
            case LoadStatus::Loaded: return true;
            case LoadStatus::NoFile: data = T{}; return false;
            case LoadStatus::Unreadable: break;
        }
        throw SaveError(result.error);
    }

    // Load without exceptions: data is assigned only when the status is Loaded.
    LoadResult TryLoad(T& data) const {
        std::optional<Bytes> bytes;
        try {
            bytes = ReadSaveFile(this->m_Filename);
        } catch (const std::exception& e) {
            return {LoadStatus::Unreadable, e.what()};
        }
        if (!bytes) return {LoadStatus::NoFile, {}};
        LoadResult result = LoadFromBytes(*bytes, data);
        if (!result.Ok()) result.error = this->m_Filename + ": " + result.error;
        return result;
    }

    // Decodes a file's bytes (as this saver would have written them) into data. For tools and the
    // fuzz target; never throws, assigns data only when the status is Loaded.
    LoadResult LoadFromBytes(std::span<const std::uint8_t> bytes, T& data) const {
        try {
            T record = FromJsonText(this->DecodeFile(bytes));
            data = std::move(record);
            return {LoadStatus::Loaded, {}};
        } catch (const std::exception& e) {
            return {LoadStatus::Unreadable, e.what()};
        }
    }

    // The bytes Save would write for data (for tools and tests).
    Bytes SaveToBytes(const T& data) const { return this->EncodeFile(ToJsonText(data)); }
};

}  // namespace Core::Data
