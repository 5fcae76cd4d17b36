#pragma once
// The one reflection table: every component, data asset, record and enumeration registers its name,
// settings (typed codecs), read-only properties and bindable methods here. Scene files, cloning, scene-bound
// events, delayed calls by name, the input script and --watch/--print all go through it.
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Errors.h"

namespace engine {

using Json = nlohmann::json;

class Object;
class Component;
class GameObject;
class DataAsset;

// Raised by a codec for a value it cannot read; the loader adds file, object, component and setting.
class SettingError : public EngineError {
public:
    using EngineError::EngineError;
};

// A reference to an object (or component) that does not exist now: absent, rather than malformed.
class DanglingReferenceError : public SettingError {
public:
    using SettingError::SettingError;
};

// Resolves references met while reading settings: "#id", "#id/Type", "@asset", "%template".
class ReadContext {
public:
    virtual ~ReadContext() = default;
    // The object or component a reference names, or throws SettingError. Empty string or null -> nullptr.
    virtual Object* ResolveObject(const std::string& reference) = 0;
    virtual DataAsset* ResolveAsset(const std::string& reference) = 0;
};

// Writes references for reading by people (--watch, --print, inspection): an asset as "@path", an object as
// "<name>" and a component as "<name/Type>". No ReadContext accepts the object forms: a reference in a file is
// always written by hand as "#id".
class WriteContext {
public:
    virtual ~WriteContext() = default;
    virtual Json WriteObject(const Object* object);
    virtual Json WriteAsset(const DataAsset* asset);
};

// Maps the objects and components of a hierarchy being copied to their copies while settings are copied field
// to field (World::Instantiate): references inside the copied hierarchy then point at the copies.
class CopyContext {
public:
    virtual ~CopyContext() = default;
    // The copy of `original` when it is part of the copied hierarchy, else `original` itself (or nullptr).
    virtual Object* Remap(Object* original) const = 0;
    // Resolves references in values that are kept as file text and decoded again (an event's bound argument).
    virtual ReadContext& references() = 0;
};

struct FieldInfo {
    std::string name;
    std::function<void(void* self, const Json& value, ReadContext& ctx)> read;
    std::function<Json(const void* self, WriteContext& ctx)> write;
    // Copies the setting of `source` onto `self` (both of the declaring type), references remapped through the
    // context; a value its check refuses throws SettingError. No JSON is made on the way.
    std::function<void(void* self, const void* source, CopyContext& ctx)> copy;
};

struct PropertyInfo {
    std::string name;
    std::function<Json(const void* self, WriteContext& ctx)> get;
};

struct MethodInfo {
    std::string name;
    bool takesArgument = false;
    // Decodes the bound argument once (references resolved now) and returns the call.
    std::function<std::function<void(void* self)>(const Json& arg, ReadContext& ctx)> bind;
};

enum class TypeKind { Component, Asset, Record, Enum };

struct TypeInfo {
    std::string name;
    TypeKind kind = TypeKind::Record;
    std::type_index type = typeid(void);
    std::type_index base = typeid(void);  // registered base whose settings this type inherits
    std::vector<FieldInfo> fields;
    std::vector<PropertyInfo> properties;
    std::vector<MethodInfo> methods;
    std::vector<std::pair<std::string, long long>> enumValues;
    bool enumFlags = false;  // a bit set: any combination of the named bits is a value
    // Components: adds one to an object. Assets: creates one. Records: unused.
    std::function<Component*(GameObject&)> addComponent;
    std::function<std::unique_ptr<DataAsset>()> createAsset;
    // Checks a component after a file has set everything (TypeBuilder::Check); may be empty.
    std::function<void(const void* self)> check;
    // Converts an object of this type (or derived) to a pointer to this type's subobject.
    std::function<void*(Object*)> fromObject;

    const TypeInfo* Base() const;
    // Searches this type, then its bases.
    const FieldInfo* FindField(const std::string& field, const TypeInfo** declaring = nullptr) const;
    const PropertyInfo* FindProperty(const std::string& property, const TypeInfo** declaring = nullptr) const;
    const MethodInfo* FindMethod(const std::string& method, const TypeInfo** declaring = nullptr) const;
    // Every field of the base chain, bases first.
    void ForEachField(const std::function<void(const TypeInfo& declaring, const FieldInfo&)>& fn) const;
    bool IsA(const TypeInfo& other) const;
};

class Registry {
public:
    static TypeInfo& Add(TypeInfo info);
    static const TypeInfo* Find(std::type_index type);
    static const TypeInfo* Find(const std::string& name);
    static std::vector<const TypeInfo*> All();

    static std::string EnumName(std::type_index type, long long value);
    static bool EnumValue(std::type_index type, const std::string& name, long long& out);
    // Whether `value` is one the enumeration names (true for any value when the type is not registered).
    static bool EnumAccepts(std::type_index type, long long value);
};

template <typename T, typename Enable = void>
struct Codec;

namespace detail {
// Copies one setting value: through Codec<T>::Copy when the codec has one (values holding references, records,
// lists of them), else by assignment (Codec.h).
template <typename T>
void CopySetting(T& self, const T& source, CopyContext& ctx);
}  // namespace detail

template <typename C>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    // Inherit the settings, properties and methods registered for a base class.
    template <typename B>
    TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, C>);
        m_info.base = typeid(B);
        return *this;
    }

    template <typename F>
    TypeBuilder& Setting(std::string name, F C::*member) {
        m_info.fields.push_back(FieldInfo{
            std::move(name),
            [member](void* self, const Json& j, ReadContext& ctx) {
                Codec<F>::Read(static_cast<C*>(self)->*member, j, ctx);
            },
            [member](const void* self, WriteContext& ctx) {
                return Codec<F>::Write(static_cast<const C*>(self)->*member, ctx);
            },
            [member](void* self, const void* source, CopyContext& ctx) {
                detail::CopySetting(static_cast<C*>(self)->*member, static_cast<const C*>(source)->*member, ctx);
            }});
        return *this;
    }

    // A setting whose value must pass `check`: it returns what is wrong with a value (nullptr when it is good),
    // and a bad value is a load error naming the setting, leaving the member as it was.
    template <typename F>
    TypeBuilder& Setting(std::string name, F C::*member, const char* (*check)(const F&)) {
        m_info.fields.push_back(FieldInfo{
            std::move(name),
            [member, check](void* self, const Json& j, ReadContext& ctx) {
                F value = static_cast<C*>(self)->*member;
                Codec<F>::Read(value, j, ctx);
                if (const char* bad = check(value)) throw SettingError(bad);
                static_cast<C*>(self)->*member = std::move(value);
            },
            [member](const void* self, WriteContext& ctx) {
                return Codec<F>::Write(static_cast<const C*>(self)->*member, ctx);
            },
            [member, check](void* self, const void* source, CopyContext& ctx) {
                F& value = static_cast<C*>(self)->*member;
                detail::CopySetting(value, static_cast<const C*>(source)->*member, ctx);
                if (const char* bad = check(value)) throw SettingError(bad);
            }});
        return *this;
    }

    // A check of the whole component once a file has set everything (settings of every object, parents, transforms):
    // it throws SettingError naming the setting that is wrong.
    TypeBuilder& Check(void (*check)(const C&)) {
        m_info.check = [check](const void* self) { check(*static_cast<const C*>(self)); };
        return *this;
    }

    // A setting reached through accessors (for a value that needs work when it changes); a value `check`
    // (if given) refuses throws SettingError, as for Setting.
    template <typename G, typename S, typename F = std::decay_t<decltype((std::declval<const C&>().*std::declval<G>())())>>
    TypeBuilder& Accessor(std::string name, G getter, S setter, const char* (*check)(const F&) = nullptr) {
        m_info.fields.push_back(FieldInfo{
            std::move(name),
            [getter, setter, check](void* self, const Json& j, ReadContext& ctx) {
                F value = (static_cast<const C*>(self)->*getter)();
                Codec<F>::Read(value, j, ctx);
                if (check)
                    if (const char* bad = check(value)) throw SettingError(bad);
                (static_cast<C*>(self)->*setter)(value);
            },
            [getter](const void* self, WriteContext& ctx) {
                return Codec<F>::Write((static_cast<const C*>(self)->*getter)(), ctx);
            },
            [getter, setter, check](void* self, const void* source, CopyContext& ctx) {
                const F& got = (static_cast<const C*>(source)->*getter)();
                F value{};
                detail::CopySetting(value, got, ctx);
                if (check)
                    if (const char* bad = check(value)) throw SettingError(bad);
                (static_cast<C*>(self)->*setter)(value);
            }});
        return *this;
    }

    template <typename R>
    TypeBuilder& Property(std::string name, R (C::*getter)() const) {
        using F = std::decay_t<R>;
        m_info.properties.push_back(PropertyInfo{std::move(name), [getter](const void* self, WriteContext& ctx) {
                                                     return Codec<F>::Write((static_cast<const C*>(self)->*getter)(), ctx);
                                                 }});
        return *this;
    }

    template <typename R>
    TypeBuilder& Method(std::string name, R (C::*fn)()) {
        m_info.methods.push_back(MethodInfo{std::move(name), false, [fn](const Json&, ReadContext&) {
                                                return std::function<void(void*)>(
                                                    [fn](void* self) { (static_cast<C*>(self)->*fn)(); });
                                            }});
        return *this;
    }

    template <typename R, typename A>
    TypeBuilder& Method(std::string name, R (C::*fn)(A)) {
        using Arg = std::decay_t<A>;
        m_info.methods.push_back(MethodInfo{std::move(name), true, [fn](const Json& arg, ReadContext& ctx) {
                                                Arg value{};
                                                if (!arg.is_null()) Codec<Arg>::Read(value, arg, ctx);
                                                return std::function<void(void*)>([fn, value](void* self) {
                                                    (static_cast<C*>(self)->*fn)(value);
                                                });
                                            }});
        return *this;
    }

    TypeInfo& info() { return m_info; }

private:
    TypeInfo& m_info;
};

namespace detail {

template <typename C>
TypeInfo MakeTypeInfo(std::string name, TypeKind kind) {
    TypeInfo info;
    info.name = std::move(name);
    info.kind = kind;
    info.type = typeid(C);
    if constexpr (std::is_polymorphic_v<C> && std::is_base_of_v<Object, C>) {
        info.fromObject = [](Object* o) -> void* { return dynamic_cast<C*>(o); };
    }
    return info;
}

}  // namespace detail

template <typename C>
bool RegisterComponentType(const char* name, void (*describe)(TypeBuilder<C>&));
template <typename C>
bool RegisterAssetType(const char* name, void (*describe)(TypeBuilder<C>&));

template <typename C>
bool RegisterRecordType(const char* name, void (*describe)(TypeBuilder<C>&)) {
    TypeInfo& info = Registry::Add(detail::MakeTypeInfo<C>(name, TypeKind::Record));
    TypeBuilder<C> builder(info);
    describe(builder);
    return true;
}

template <typename E>
bool RegisterEnumType(const char* name, std::vector<std::pair<std::string, E>> values, bool flags = false) {
    TypeInfo info = detail::MakeTypeInfo<E>(name, TypeKind::Enum);
    info.enumFlags = flags;
    for (auto& [n, v] : values) info.enumValues.emplace_back(n, static_cast<long long>(v));
    Registry::Add(std::move(info));
    return true;
}

// Reads and writes registered values by name on a live object (for the input script, --watch, --print).
namespace Reflect {
// The value of a setting (dotted paths reach into records and lists) or a read-only property.
Json Get(Object& object, const std::string& path);
// Sets a setting (dotted paths reach into records) from JSON.
void Set(Object& object, const std::string& path, const Json& value, ReadContext& ctx);
// Calls a bindable method, with an argument when it takes one.
void Call(Object& object, const std::string& method, const Json& arg, ReadContext& ctx);
// Every setting and read-only property of the object's registered type, as one JSON object, references
// written through `ctx` (for state hashes and inspection). A property that throws reads as null.
Json Settings(Object& object, WriteContext& ctx);
}  // namespace Reflect

}  // namespace engine

#define BW_CONCAT_INNER(a, b) a##b
#define BW_CONCAT(a, b) BW_CONCAT_INNER(a, b)

// Registers a component type; the block that follows describes its settings, properties and methods:
//   BW_COMPONENT(LevelManagerNew, "LevelManagerNew") { t.Setting("startingCurrency", &LevelManagerNew::startingCurrency); }
// __COUNTER__ keeps the generated names unique even when several sources are compiled as one unit.
#define BW_REGISTER_WITH(Registrar, Class, Name) BW_REGISTER_WITH_ID(Registrar, Class, Name, __COUNTER__)
#define BW_REGISTER_WITH_ID(Registrar, Class, Name, Id)                                                        \
    static void BW_CONCAT(bwDescribe_, Id)(::engine::TypeBuilder<Class> & t);                                  \
    [[maybe_unused]] static const bool BW_CONCAT(bwRegistered_, Id) =                                          \
        ::engine::Registrar<Class>(Name, &BW_CONCAT(bwDescribe_, Id));                                         \
    static void BW_CONCAT(bwDescribe_, Id)([[maybe_unused]] ::engine::TypeBuilder<Class> & t)

#define BW_COMPONENT(Class, Name) BW_REGISTER_WITH(RegisterComponentType, Class, Name)
#define BW_ASSET(Class, Name) BW_REGISTER_WITH(RegisterAssetType, Class, Name)
#define BW_RECORD(Class, Name) BW_REGISTER_WITH(RegisterRecordType, Class, Name)
// BW_ENUM(GameState, "GameState", {{"Prepare", GameState::Prepare}, ...});
// BW_FLAGS: the same for a bit set, whose values are any combination of the named bits.
#define BW_ENUM(Enum, Name, ...)                                                                               \
    [[maybe_unused]] static const bool BW_CONCAT(bwEnum_, __COUNTER__) =                                          \
        ::engine::RegisterEnumType<Enum>(Name, std::vector<std::pair<std::string, Enum>> __VA_ARGS__)
#define BW_FLAGS(Enum, Name, ...)                                                                              \
    [[maybe_unused]] static const bool BW_CONCAT(bwEnum_, __COUNTER__) =                                          \
        ::engine::RegisterEnumType<Enum>(Name, std::vector<std::pair<std::string, Enum>> __VA_ARGS__, true)

#include "platform/engine/Codec.h"
