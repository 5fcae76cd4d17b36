#pragma once
// FileSaver: fixes the file's place ("<data folder>/<base name>") and reads and writes
// the whole file. Writing is durable and atomic (engine::DurableFile): a failed or interrupted
// write leaves the previous save intact, never a torn one.
//
// EncodeFile/DecodeFile stand between the text and the file: the bytes written for a
// text and the text read from the bytes. A derived saver (encryption) overrides both; the whole
// file is built in memory and then written at once, which is what makes the write atomic.
#include "core/data/IDataSaver.h"
#include "core/data/SaveCodec.h"

#include <span>
#include <string>
#include <string_view>

namespace Core::Data {

template <typename T>
class FileSaver : public IDataSaver<T> {
public:
    explicit FileSaver(std::string_view baseFilename) : m_Filename(GetFinalSaveFilename(baseFilename)) {}

    // "<application data folder>/<baseFilename>".
    static std::string GetFinalSaveFilename(std::string_view baseFilename) {
        return Core::Data::GetFinalSaveFilename(baseFilename);
    }

    void Delete() final { DeleteSaveFile(m_Filename); }

    const std::string& Filename() const { return m_Filename; }

protected:
    // The file's bytes for a text: UTF-8 as it is.
    virtual Bytes EncodeFile(std::string_view text) const { return Bytes(text.begin(), text.end()); }
    // The text in a file's bytes. Throws SaveError when they are not a file of this saver.
    virtual std::string DecodeFile(std::span<const std::uint8_t> bytes) const {
        return std::string(bytes.begin(), bytes.end());
    }

    void WriteText(std::string_view text) const { WriteSaveFile(m_Filename, EncodeFile(text)); }

    std::string m_Filename;
};

}  // namespace Core::Data
