#pragma once
// A saver stores one record of type T in one file.
#include <string>

namespace Core::Data {

// What a load found.
enum class LoadStatus {
    Loaded,      // the record was read
    NoFile,      // no save file exists (a first start)
    Unreadable,  // the file exists but is damaged, cut short, garbage or from another device
};

struct LoadResult {
    LoadStatus status = LoadStatus::NoFile;
    std::string error;  // why, when Unreadable
    bool Ok() const { return status == LoadStatus::Loaded; }
};

template <typename T>
class IDataSaver {
public:
    virtual ~IDataSaver() = default;
    // Writes data; throws SaveError when the file cannot be written (the previous file is then intact).
    virtual void Save(const T& data) = 0;
    // True with data filled when a save was read. False with data = T{} when no file exists.
    // Throws SaveError (data untouched) when the file is unreadable.
    virtual bool Load(T& data) = 0;
    // Removes the file (no file is fine).
    virtual void Delete() = 0;
};

}  // namespace Core::Data
