#pragma once
// A codec for registered records that check or complete themselves once their settings are read: the record
// type provides `static void AfterSettingsRead(T&)`, which throws engine::SettingError for bad content (the
// loader adds file, object, component and setting).
//   template <> struct engine::Codec<SpawnInstruction> : engine::ValidatedRecordCodec<SpawnInstruction> {};
#include "platform/engine/Reflection.h"

namespace engine {

template <typename T>
struct ValidatedRecordCodec {
    static void Read(T& v, const Json& j, ReadContext& ctx) {
        detail::ReadRecord(detail::RequireRecord(typeid(T), typeid(T).name()), &v, j, ctx);
        T::AfterSettingsRead(v);
    }
    static Json Write(const T& v, WriteContext& ctx) {
        return detail::WriteRecord(detail::RequireRecord(typeid(T), typeid(T).name()), &v, ctx);
    }
    static void Copy(T& v, const T& source, CopyContext& ctx) {
        detail::CopyRecord(detail::RequireRecord(typeid(T), typeid(T).name()), &v, &source, ctx);
        T::AfterSettingsRead(v);
    }
};

}  // namespace engine
