/*
 * Converts setting values by picking a Codec specialisation from the C++ type at compile time.
 * Scalars, strings, enumerations and math types are handled directly; vectors and arrays call the
 * codec of their item type, and a class without a specialisation falls through to the record
 * codec, which works from registered type information. The contexts passed along turn references
 * and assets into text and back, and remap objects during a copy. Input of the wrong shape is
 * reported through ThrowExpected, which never returns.
 */
#pragma once
// Typed readers and writers of setting values (JSON <-> C++), one specialisation per kind of value, and their
// copies from one object to another (Instantiate). A codec whose values hold references to objects, or parts that
// do, also has Copy(T& self, const T& source, CopyContext&) remapping them; any other value is copied by assignment.
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Reflection.h"
#include "platform/math/Geometry.h"

namespace engine {

namespace detail {
// The noreturn matters to callers: the integer reader leaves its value unassigned in the branch
// that ends here.
[[noreturn]] void ThrowExpected(const char* what, const Json& got);
void ReadRecord(const TypeInfo& info, void* self, const Json& j, ReadContext& ctx);
Json WriteRecord(const TypeInfo& info, const void* self, WriteContext& ctx);
const TypeInfo& RequireRecord(std::type_index type, const char* cppName);
void CopyRecord(const TypeInfo& info, void* self, const void* source, CopyContext& ctx);
Object* ResolveRefOfType(const Json& j, ReadContext& ctx, const std::type_info& wanted,
                         Object* (*convert)(Object*));
// Finite and within float range: a larger number would become infinite once stored.
inline bool FitsFloat(double value) { return std::isfinite(value) && std::fabs(value) <= std::numeric_limits<float>::max(); }
// N comes from the array argument, so the JSON list must have exactly as many entries as the
// caller's buffer. Callers read into a local buffer and assign afterwards, which leaves the
// setting untouched when an entry is refused.
template <std::size_t N>
void ReadFloats(float (&out)[N], const Json& j, const char* what) {
    if (!j.is_array() || j.size() != N) ThrowExpected(what, j);
    for (std::size_t i = 0; i < N; ++i) {
        // Tested as a double before narrowing: 1e39 is a valid double but too large for a float,
        // so it is refused rather than stored as infinity.
        if (!j[i].is_number() || !FitsFloat(j[i].get<double>())) ThrowExpected(what, j);
        out[i] = j[i].get<float>();
    }
}
}  // namespace detail

// Accepts only JSON true and false; the numbers 0 and 1 are refused.
template <>
struct Codec<bool> {
    static void Read(bool& v, const Json& j, ReadContext&) {
        if (!j.is_boolean()) detail::ThrowExpected("true or false", j);
        v = j.get<bool>();
    }
    static Json Write(bool v, WriteContext&) { return v; }
};

// Covers every integer width with one reader. bool also counts as integral in C++, so it is
// excluded and left to its own codec.
template <typename T>
struct Codec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(T& v, const Json& j, ReadContext&) {
        long double value;
        // Unsigned must be tested first, because is_number_integer is also true for unsigned
        // numbers and values above the int64 maximum would not survive the signed read. A float is
        // accepted when it has no fraction: 3.0 reads as 3, 3.5 is refused.
        if (j.is_number_unsigned()) value = static_cast<long double>(j.get<std::uint64_t>());
        else if (j.is_number_integer()) value = static_cast<long double>(j.get<std::int64_t>());
        else if (j.is_number_float() && std::isfinite(j.get<double>()) && j.get<double>() == std::trunc(j.get<double>()))
            value = static_cast<long double>(j.get<double>());
        else detail::ThrowExpected("an integer", j);
        // Must come before the cast, since converting an out-of-range floating value to an integer
        // is undefined. For a uint8_t setting, 300 and -1 both stop here.
        if (value < static_cast<long double>(std::numeric_limits<T>::min()) ||
            value > static_cast<long double>(std::numeric_limits<T>::max()))
            detail::ThrowExpected("an integer in range", j);
        v = static_cast<T>(value);
    }
    static Json Write(T v, WriteContext&) { return v; }
};

template <typename T>
struct Codec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(T& v, const Json& j, ReadContext&) {
        if (!j.is_number()) detail::ThrowExpected("a number", j);
        // The limit is that of T, so 1e39 is refused for a float setting and accepted for a
        // double.
        if (!std::isfinite(j.get<double>()) ||
            std::fabs(j.get<double>()) > static_cast<double>(std::numeric_limits<T>::max()))
            detail::ThrowExpected("a number in range", j);
        v = j.get<T>();
    }
    static Json Write(T v, WriteContext&) { return v; }
};

template <>
struct Codec<std::string> {
    static void Read(std::string& v, const Json& j, ReadContext&) {
        if (!j.is_string()) detail::ThrowExpected("a string", j);
        v = j.get<std::string>();
    }
    static Json Write(const std::string& v, WriteContext&) { return v; }
};

// Reads an enumeration from either its number or its name, and writes the name.
template <typename E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static void Read(E& v, const Json& j, ReadContext&) {
        if (j.is_number_integer()) {
            // Only a value the enumeration names (any value of its range when it is not registered).
            long long value = 0;
            using U = std::underlying_type_t<E>;
            // in_range compares correctly across signed and unsigned, so -1 does not pass for an
            // enumeration with an unsigned underlying type. The value is converted only once it is
            // known to fit.
            bool fits = j.is_number_unsigned() ? std::in_range<U>(j.get<std::uint64_t>())
                                               : std::in_range<U>(j.get<std::int64_t>());
            if (fits) value = j.is_number_unsigned() ? static_cast<long long>(j.get<std::uint64_t>()) : j.get<long long>();
            if (!fits || !Registry::EnumAccepts(typeid(E), value)) detail::ThrowExpected("a value of the enumeration", j);
            v = static_cast<E>(value);
            return;
        }
        // Anything that is not an integer number lands here, including 2.0, which JSON holds as a
        // float and which is therefore refused as not being a name.
        long long value = 0;
        if (!j.is_string() || !Registry::EnumValue(typeid(E), j.get<std::string>(), value))
            detail::ThrowExpected("an enumeration name", j);
        v = static_cast<E>(value);
    }
    static Json Write(E v, WriteContext&) { return Registry::EnumName(typeid(E), static_cast<long long>(v)); }
};

template <>
struct Codec<Vector2> {
    static void Read(Vector2& v, const Json& j, ReadContext&) {
        float f[2];
        detail::ReadFloats(f, j, "[x, y]");
        v = {f[0], f[1]};
    }
    static Json Write(Vector2 v, WriteContext&) { return Json::array({v.x, v.y}); }
};

template <>
struct Codec<Vector3> {
    static void Read(Vector3& v, const Json& j, ReadContext&) {
        float f[3];
        detail::ReadFloats(f, j, "[x, y, z]");
        v = {f[0], f[1], f[2]};
    }
    static Json Write(Vector3 v, WriteContext&) { return Json::array({v.x, v.y, v.z}); }
};

template <>
struct Codec<Vector4> {
    static void Read(Vector4& v, const Json& j, ReadContext&) {
        float f[4];
        detail::ReadFloats(f, j, "[x, y, z, w]");
        v = {f[0], f[1], f[2], f[3]};
    }
    static Json Write(Vector4 v, WriteContext&) { return Json::array({v.x, v.y, v.z, v.w}); }
};

template <>
struct Codec<Vector2Int> {
    static void Read(Vector2Int& v, const Json& j, ReadContext& ctx) {
        // Stricter than the int codec used below, which would take 1.0: both entries must be
        // written as integers here.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number_integer() || !j[1].is_number_integer())
            detail::ThrowExpected("[x, y] integers", j);
        // Filled first and assigned last, so a y out of range does not leave v with only a new x.
        Vector2Int out;
        Codec<int>::Read(out.x, j[0], ctx);
        Codec<int>::Read(out.y, j[1], ctx);
        v = out;
    }
    static Json Write(Vector2Int v, WriteContext&) { return Json::array({v.x, v.y}); }
};

// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quaternion> {
    static void Read(Quaternion& q, const Json& j, ReadContext&) {
        float f[3];
        detail::ReadFloats(f, j, "[x, y, z] degrees");
        // The stored value is the quaternion, not the angles, so the angles written later are
        // computed from it and may differ from those in the file while describing the same
        // rotation.
        q = Quaternion::Euler(f[0], f[1], f[2]);
    }
    static Json Write(Quaternion q, WriteContext&) {
        Vector3 e = q.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};

// Colours are [r, g, b] or [r, g, b, a] in 0..1.
template <>
struct Codec<Color> {
    static void Read(Color& c, const Json& j, ReadContext&) {
        // Three entries mean an opaque colour: [1, 0.5, 0] gets alpha 1. Any other length goes on
        // to the four-entry read, which reports a wrong shape.
        if (j.is_array() && j.size() == 3) {
            float f[3];
            detail::ReadFloats(f, j, "[r, g, b, a]");
            c = {f[0], f[1], f[2], 1.0f};
            return;
        }
        float f[4];
        detail::ReadFloats(f, j, "[r, g, b, a]");
        c = {f[0], f[1], f[2], f[3]};
    }
    static Json Write(Color c, WriteContext&) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct Codec<Rect> {
    static void Read(Rect& r, const Json& j, ReadContext&) {
        float f[4];
        detail::ReadFloats(f, j, "[x, y, width, height]");
        r = {f[0], f[1], f[2], f[3]};
    }
    static Json Write(Rect r, WriteContext&) { return Json::array({r.x, r.y, r.width, r.height}); }
};

namespace detail {
// True when the codec of T offers Copy, as those of records, object handles, vectors and arrays
// do. Codecs such as those of numbers and strings have none.
template <typename T>
concept CodecCopies = requires(T& self, const T& source, CopyContext& ctx) { Codec<T>::Copy(self, source, ctx); };

// The choice is made at compile time. Asset pointers have no Copy and are assigned, so a copied
// object shares the asset of its original, while object handles go through Remap.
template <typename T>
void CopySetting(T& self, const T& source, CopyContext& ctx) {
    if constexpr (CodecCopies<T>) Codec<T>::Copy(self, source, ctx);
    else self = source;
}
}  // namespace detail

template <typename T>
struct Codec<std::vector<T>> {
    static void Read(std::vector<T>& v, const Json& j, ReadContext& ctx) {
        if (!j.is_array()) detail::ThrowExpected("a list", j);
        std::vector<T> out;
        out.reserve(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            // Each item starts value-initialised, so whatever its codec does not set has a default
            // rather than something left from the previous item.
            T item{};
            try {
                Codec<T>::Read(item, j[i], ctx);
            } catch (const SettingError& e) {
                // Puts the index in front of the message. Nested lists add one prefix per level,
                // so a fault in the first entry of the third inner list reads "[2]: [0]: ...".
                throw SettingError("[" + std::to_string(i) + "]: " + e.what());
            }
            out.push_back(std::move(item));
        }
        // Replaces the old list as a whole, and only after every item was read; an exception
        // before this leaves v as it was.
        v = std::move(out);
    }
    static Json Write(const std::vector<T>& v, WriteContext& ctx) {
        Json j = Json::array();
        for (const T& item : v) j.push_back(Codec<T>::Write(item, ctx));
        return j;
    }
    // Items that copy through their codec start from a fresh item, as a read from a file does.
    static void Copy(std::vector<T>& v, const std::vector<T>& source, CopyContext& ctx) {
        if constexpr (detail::CodecCopies<T>) {
            // A separate list, moved in at the end, so the previous items of v have no influence
            // on the result. Item types without Copy take the plain assignment below.
            std::vector<T> out(source.size());
            for (std::size_t i = 0; i < source.size(); ++i) detail::CopySetting(out[i], source[i], ctx);
            v = std::move(out);
        } else {
            v = source;
        }
    }
};

template <typename T, std::size_t N>
struct Codec<std::array<T, N>> {
    static void Read(std::array<T, N>& v, const Json& j, ReadContext& ctx) {
        // The size is part of the type, so a shorter or longer list is an error instead of being
        // padded or cut.
        if (!j.is_array() || j.size() != N) detail::ThrowExpected("a list of fixed length", j);
        for (std::size_t i = 0; i < N; ++i) Codec<T>::Read(v[i], j[i], ctx);
    }
    static Json Write(const std::array<T, N>& v, WriteContext& ctx) {
        Json j = Json::array();
        for (const T& item : v) j.push_back(Codec<T>::Write(item, ctx));
        return j;
    }
    static void Copy(std::array<T, N>& v, const std::array<T, N>& source, CopyContext& ctx) {
        // Works in place on the existing elements, each of which is either copied through its
        // codec or assigned.
        for (std::size_t i = 0; i < N; ++i) detail::CopySetting(v[i], source[i], ctx);
    }
};

// Handles to objects and components: "#id" or "#id/Type" in files.
template <typename T>
struct Codec<Ref<T>> {
    // A type filter in the form of a plain function pointer, so that the non-template resolver can
    // test for T: it hands the object back unchanged when it is a T and gives null otherwise.
    static Object* Convert(Object* o) { return dynamic_cast<T*>(o) ? o : nullptr; }
    static void Read(Ref<T>& v, const Json& j, ReadContext& ctx);
    static Json Write(const Ref<T>& v, WriteContext& ctx) { return ctx.WriteObject(v.get()); }
    // A copy has the same class as its original, so the remapped object is a T.
    static void Copy(Ref<T>& v, const Ref<T>& source, CopyContext& ctx) {
        v = Ref<T>(static_cast<T*>(ctx.Remap(source.get())));
    }
};

// Shared data assets: "@path" in files.
template <typename T>
struct Codec<T*, std::enable_if_t<std::is_base_of_v<DataAsset, T>>> {
    // JSON null clears the pointer. The setting never owns the asset; it only points at what the
    // context resolved.
    static void Read(T*& v, const Json& j, ReadContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return;
        }
        if (!j.is_string()) detail::ThrowExpected("an asset reference \"@path\"", j);
        DataAsset* asset = ctx.ResolveAsset(j.get<std::string>());
        // A null from the context passes this test and ends up as a null setting; only an existing
        // asset of another class is an error.
        if (asset && !dynamic_cast<T*>(asset))
            throw SettingError("asset " + j.dump() + " is not of the expected type");
        v = static_cast<T*>(dynamic_cast<T*>(asset));
    }
    static Json Write(const T* v, WriteContext& ctx) { return ctx.WriteAsset(v); }
};

// Plain records registered with BW_RECORD: a JSON object of their settings.
template <typename T, typename Enable>
struct Codec {
    // Reached by types that match no specialisation above. A pointer to something other than a
    // data asset, for example, stops the build here with a readable message.
    static_assert(std::is_class_v<T>, "no codec for this setting type");
    static void Read(T& v, const Json& j, ReadContext& ctx) {
        // The record is looked up by its C++ type at run time, and the settings are then read
        // through an untyped pointer, so the type information must be that of exactly T.
        detail::ReadRecord(detail::RequireRecord(typeid(T), typeid(T).name()), &v, j, ctx);
    }
    static Json Write(const T& v, WriteContext& ctx) {
        return detail::WriteRecord(detail::RequireRecord(typeid(T), typeid(T).name()), &v, ctx);
    }
    // Setting by setting, as a read of the record's written form would.
    static void Copy(T& v, const T& source, CopyContext& ctx) {
        detail::CopyRecord(detail::RequireRecord(typeid(T), typeid(T).name()), &v, &source, ctx);
    }
};

// Checks for TypeBuilder::Setting(name, member, check): what is wrong with a value, or nullptr.
namespace checks {
// Written as the accepted condition, so NaN, for which every such comparison is false, gets the
// message too. Zero passes here but not in Positive.
inline const char* NonNegative(const float& v) { return v >= 0 ? nullptr : "must not be negative"; }
inline const char* Positive(const float& v) { return v > 0 ? nullptr : "must be greater than 0"; }
inline const char* NonNegativeAxes(const Vector3& v) {
    return v.x >= 0 && v.y >= 0 && v.z >= 0 ? nullptr : "must not have a negative axis";
}
}  // namespace checks

}  // namespace engine

namespace engine {
// The resolver gets both the wanted type and the filter. The cast then turns the Object pointer
// into a T pointer, adjusting the address where needed, and a null result gives an empty Ref.
template <typename T>
void Codec<Ref<T>>::Read(Ref<T>& v, const Json& j, ReadContext& ctx) {
    Object* o = detail::ResolveRefOfType(j, ctx, typeid(T), &Convert);
    v = Ref<T>(dynamic_cast<T*>(o));
}
}  // namespace engine
