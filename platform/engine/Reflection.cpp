/*
 * Keeps the registered type descriptions and uses them to read, write, copy and call members of
 * live objects by name. Registration fills one store with two indexes, by C++ type and by name. A
 * member lookup starts at the object's own type, climbs through its bases and reports which type
 * declared the member; that type's fromObject then yields the pointer the stored accessors expect.
 * Failures caused by a setting or its value are thrown as SettingError, with the setting's name
 * put in front at each level of nesting.
 */
#include "platform/engine/Reflection.h"

#include <algorithm>
#include <charconv>
#include <deque>

#include "platform/engine/DataAsset.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/JsonInput.h"

namespace engine {
namespace {

// Both indexes point into the deque, and registration code goes on filling an entry after it is
// added, so entries must never move; push_back on a deque leaves existing elements where they are.
struct RegistryState {
    std::deque<TypeInfo> types;  // stable addresses
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::string, TypeInfo*> byName;
};

// Built on first use, because the registration macros run during static initialization of other
// source files, possibly before a plain global here would exist.
RegistryState& RegistryStateOf() {
    static RegistryState state;
    return state;
}

// Yields at least one part, so callers may read parts[0] unchecked: "a.b" gives "a" and "b", while
// an empty path gives one empty part.
std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string current;
    for (char c : path) {
        if (c == '.') {
            parts.push_back(current);
            current.clear();
        } else {
            current += c;
        }
    }
    parts.push_back(current);
    return parts;
}

bool IsIndex(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Follows the parts from index `from` on; callers pass 1 because part 0 already chose the field.
// For "waves.2.count" it takes element 2 of the array, then its "count" member. The result points
// into `root`, which must outlive it. Nothing is created on the way: a missing key throws instead
// of being inserted by operator[].
Json* Descend(Json& root, const std::vector<std::string>& parts, std::size_t from, const std::string& whole) {
    Json* node = &root;
    for (std::size_t i = from; i < parts.size(); ++i) {
        if (node->is_array() && IsIndex(parts[i])) {
            std::size_t index = 0;
            auto [end, error] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), index);
            // A run of digits too long for size_t makes from_chars report an error, so it ends
            // here as out of range rather than wrapping to some valid index.
            if (error != std::errc() || end != parts[i].data() + parts[i].size() || index >= node->size())
                throw SettingError("index " + parts[i] + " out of range in '" + whole + "'");
            node = &(*node)[index];
        } else if (node->is_object() && node->contains(parts[i])) {
            node = &(*node)[parts[i]];
        } else {
            throw SettingError("no setting '" + parts[i] + "' in '" + whole + "'");
        }
    }
    return node;
}

}  // namespace

Json WriteContext::WriteObject(const Object* object) {
    if (!object) return nullptr;
    // Components are tested first, since they are shown by their owner's name plus their own type.
    if (auto* c = dynamic_cast<const Component*>(object)) return "<" + c->gameObject().name() + "/" + c->TypeName() + ">";
    return "<" + object->name() + ">";
}

Json WriteContext::WriteAsset(const DataAsset* asset) {
    if (!asset) return nullptr;
    return "@" + asset->assetPath();
}

// typeid(void) marks a type with no base. The base is looked up at each call, so a derived type
// may be registered before its base; a base that is never registered simply ends the walk.
const TypeInfo* TypeInfo::Base() const { return base == typeid(void) ? nullptr : Registry::Find(base); }

// The nearest type wins, so a derived setting hides a base setting of the same name. `declaring`
// is written only on a hit, and callers need it to convert the object to the subobject the field
// belongs to.
const FieldInfo* TypeInfo::FindField(const std::string& field, const TypeInfo** declaring) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const FieldInfo& f : t->fields)
            if (f.name == field) {
                if (declaring) *declaring = t;
                return &f;
            }
    return nullptr;
}

const PropertyInfo* TypeInfo::FindProperty(const std::string& property, const TypeInfo** declaring) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const PropertyInfo& p : t->properties)
            if (p.name == property) {
                if (declaring) *declaring = t;
                return &p;
            }
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(const std::string& method, const TypeInfo** declaring) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        for (const MethodInfo& m : t->methods)
            if (m.name == method) {
                if (declaring) *declaring = t;
                return &m;
            }
    return nullptr;
}

// Recursing first puts the bases' fields ahead. When results are stored by name, as in
// WriteRecord, a derived field thus overwrites a base field of the same name, which agrees with
// FindField.
void TypeInfo::ForEachField(const std::function<void(const TypeInfo&, const FieldInfo&)>& fn) const {
    if (const TypeInfo* b = Base()) b->ForEachField(fn);
    for (const FieldInfo& f : fields) fn(*this, f);
}

// Comparing addresses is enough because descriptions are stored once and never copied on lookup. A
// type counts as being itself.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->Base())
        if (t == &other) return true;
    return false;
}

// The name, type and base go in with `info` or through the returned reference, but name and type
// must be set before the call, as they become the index keys. RegisterRecordType adds its fields
// afterwards through that reference.
TypeInfo& Registry::Add(TypeInfo info) {
    RegistryState& s = RegistryStateOf();
    if (s.byName.count(info.name)) throw EngineError("type registered twice: " + info.name);
    s.types.push_back(std::move(info));
    TypeInfo* stored = &s.types.back();
    s.byType[stored->type] = stored;
    s.byName[stored->name] = stored;
    return *stored;
}

const TypeInfo* Registry::Find(std::type_index type) {
    auto& m = RegistryStateOf().byType;
    auto it = m.find(type);
    return it == m.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(const std::string& name) {
    auto& m = RegistryStateOf().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

// Follows registration order, which across source files depends on the order of static
// initialization.
std::vector<const TypeInfo*> Registry::All() {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo& t : RegistryStateOf().types) out.push_back(&t);
    return out;
}

// With two names for one value the first registered is returned. A combination of flags that has
// no name of its own comes out as its number: with 1 and 2 named, 3 gives "3".
std::string Registry::EnumName(std::type_index type, long long value) {
    if (const TypeInfo* info = Find(type))
        for (const auto& [name, v] : info->enumValues)
            if (v == value) return name;
    return std::to_string(value);
}

// `out` is left untouched when the type or the name is unknown.
bool Registry::EnumValue(std::type_index type, const std::string& name, long long& out) {
    if (const TypeInfo* info = Find(type))
        for (const auto& [n, v] : info->enumValues)
            if (n == name) {
                out = v;
                return true;
            }
    return false;
}

bool Registry::EnumAccepts(std::type_index type, long long value) {
    const TypeInfo* info = Find(type);
    if (!info) return true;
    if (info->enumFlags) {
        long long bits = 0;
        for (const auto& named : info->enumValues) bits |= named.second;
        // With 1, 2 and 4 named, bits is 7: 5 is accepted, 8 is refused because it lies outside
        // the mask, and 0 passes as the empty set.
        return value >= 0 && (value & ~bits) == 0;
    }
    return std::any_of(info->enumValues.begin(), info->enumValues.end(),
                       [value](const auto& named) { return named.second == value; });
}

namespace detail {

void ThrowExpected(const char* what, const Json& got) {
    throw SettingError(std::string("expected ") + what + ", got " + DescribeJsonValue(got));
}

const TypeInfo& RequireRecord(std::type_index type, const char* cppName) {
    const TypeInfo* info = Registry::Find(type);
    if (!info) throw SettingError(std::string("record type not registered: ") + cppName);
    return *info;
}

// Only the settings present in the JSON are touched; the others keep their current values. They
// are applied one by one, so an error leaves the earlier ones already changed.
void ReadRecord(const TypeInfo& info, void* self, const Json& j, ReadContext& ctx) {
    if (!j.is_object()) ThrowExpected("an object of settings", j);
    for (auto it = j.begin(); it != j.end(); ++it) {
        const TypeInfo* declaring = nullptr;
        const FieldInfo* field = info.FindField(it.key(), &declaring);
        if (!field) throw SettingError("unknown setting '" + it.key() + "' of " + info.name);
        try {
            field->read(self, it.value(), ctx);
        } catch (const SettingError& e) {
            // Each level adds its own key, so a fault in "max" inside "limits" reads "limits: max:
            // ..." at the top.
            throw SettingError(it.key() + ": " + e.what());
        }
    }
}

void CopyRecord(const TypeInfo& info, void* self, const void* source, CopyContext& ctx) {
    if (const TypeInfo* base = info.Base()) CopyRecord(*base, self, source, ctx);
    for (const FieldInfo& f : info.fields) {
        // Refused outright, since skipping the field would leave the copy silently different from
        // its source.
        if (!f.copy) throw SettingError("setting '" + f.name + "' of " + info.name + " has no copy");
        try {
            f.copy(self, source, ctx);
        } catch (const SettingError& e) {
            throw SettingError(f.name + ": " + e.what());
        }
    }
}

Json WriteRecord(const TypeInfo& info, const void* self, WriteContext& ctx) {
    Json out = Json::object();
    info.ForEachField([&](const TypeInfo&, const FieldInfo& f) { out[f.name] = f.write(self, ctx); });
    return out;
}

// `convert` returns null when an object is not of the wanted type, which drives the search: the
// named object itself first, then its relatives. Null, an empty string and an unresolved object
// all read as an absent reference; an object that exists but has no match is an error.
Object* ResolveRefOfType(const Json& j, ReadContext& ctx, const std::type_info& wanted, Object* (*convert)(Object*)) {
    if (j.is_null()) return nullptr;
    if (!j.is_string()) ThrowExpected("a reference \"#id\" or \"#id/Type\"", j);
    const std::string text = j.get<std::string>();
    if (text.empty()) return nullptr;
    Object* o = ctx.ResolveObject(text);
    if (!o) return nullptr;
    if (Object* ok = convert(o)) return ok;
    // "#id" for a component reference means that object's component of the wanted type, and a component
    // reference for an object reference means its object.
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        for (const auto& c : go->components())
            if (Object* ok = convert(c.get())) return ok;
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        if (Object* ok = convert(&c->gameObject())) return ok;
        // A component named where a different component type is wanted stands for its whole
        // object, so its siblings are tried, and the first match in component order wins.
        for (const auto& other : c->gameObject().components())
            if (Object* ok = convert(other.get())) return ok;
    }
    const TypeInfo* info = Registry::Find(wanted);
    throw SettingError("reference '" + text + "' is not a " + (info ? info->name : std::string(wanted.name())));
}

}  // namespace detail

namespace Reflect {
namespace {

struct Located {
    const TypeInfo* declaring = nullptr;
    const FieldInfo* field = nullptr;
    const PropertyInfo* property = nullptr;
    std::vector<std::string> parts;
};

// Looks up the exact dynamic type: an unregistered class is an error even when its base is
// registered.
const TypeInfo& TypeOf(Object& object) {
    const TypeInfo* info = Registry::Find(typeid(object));
    if (!info) throw EngineError("type not registered: " + std::string(typeid(object).name()));
    return *info;
}

Json GameObjectValue(GameObject& go, const std::string& name) {
    if (name == "active" || name == "activeSelf") return go.activeSelf();
    if (name == "activeInHierarchy") return go.activeInHierarchy();
    if (name == "name") return go.name();
    if (name == "layer") return go.layer();
    if (name == "tag") return go.tag;
    WriteContext ctx;
    Transform& t = go.transform();
    if (name == "position") return Codec<Vector3>::Write(t.position(), ctx);
    if (name == "localPosition") return Codec<Vector3>::Write(t.localPosition(), ctx);
    if (name == "rotation") return Codec<Quaternion>::Write(t.rotation(), ctx);
    if (name == "scale" || name == "localScale") return Codec<Vector3>::Write(t.localScale(), ctx);
    throw SettingError("no value '" + name + "' on an object (try active, name, position, rotation, scale)");
}

}  // namespace

Json Get(Object& object, const std::string& path) {
    auto parts = SplitPath(path);
    if (auto* go = dynamic_cast<GameObject*>(&object)) return GameObjectValue(*go, path);
    // A Transform answers with its object's values, from the same fixed list of names.
    if (auto* t = dynamic_cast<Transform*>(&object)) return GameObjectValue(t->gameObject(), path);
    const TypeInfo& info = TypeOf(object);
    WriteContext ctx;
    const TypeInfo* declaring = nullptr;
    Json root;
    if (const FieldInfo* f = info.FindField(parts[0], &declaring)) {
        root = f->write(declaring->fromObject(&object), ctx);
    } else if (const PropertyInfo* p = info.FindProperty(parts[0], &declaring)) {
        root = p->get(declaring->fromObject(&object), ctx);
    } else if (parts[0] == "enabled") {
        // Reached only when no registered member has this name. For an object that is not a
        // component, root stays null.
        if (auto* c = dynamic_cast<Component*>(&object)) root = c->enabled();
    } else {
        throw SettingError("no setting or property '" + parts[0] + "' on " + info.name);
    }
    // Dereferencing copies the value out before the local root is destroyed.
    return *Descend(root, parts, 1, path);
}

void Set(Object& object, const std::string& path, const Json& value, ReadContext& ctx) {
    auto parts = SplitPath(path);
    if (auto* go = dynamic_cast<GameObject*>(&object)) {
        if (path == "active") {
            if (!value.is_boolean()) throw SettingError("expected true or false");
            go->SetActive(value.get<bool>());
            return;
        }
        // The value is decoded before the name is checked, so a malformed vector is reported ahead
        // of an unknown name. A rotation is given here as three Euler angles.
        Vector3 v;
        Codec<Vector3>::Read(v, value, ctx);
        if (path == "position") go->transform().SetPosition(v);
        else if (path == "localPosition") go->transform().SetLocalPosition(v);
        else if (path == "rotation") go->transform().SetRotation(Quaternion::Euler(v));
        else if (path == "scale" || path == "localScale") go->transform().SetLocalScale(v);
        else throw SettingError("no settable value '" + path + "' on an object");
        return;
    }
    if (parts[0] == "enabled" && parts.size() == 1) {
        if (auto* c = dynamic_cast<Component*>(&object)) {
            if (!value.is_boolean()) throw SettingError("expected true or false");
            c->SetEnabled(value.get<bool>());
            return;
        }
    }
    const TypeInfo& info = TypeOf(object);
    const TypeInfo* declaring = nullptr;
    // Only fields are searched, which keeps registered properties read-only.
    const FieldInfo* field = info.FindField(parts[0], &declaring);
    if (!field) throw SettingError("no setting '" + parts[0] + "' on " + info.name);
    void* self = declaring->fromObject(&object);
    if (parts.size() == 1) {
        field->read(self, value, ctx);
        return;
    }
    // A nested part has no accessor of its own, so the whole field is written out, the part
    // replaced and the result read back. Setting "limits.max" to 8 on min 1, max 5 reads back min
    // 1, max 8, and the field's check sees both. The field's written form must therefore be
    // readable again.
    WriteContext wctx;
    Json whole = field->write(self, wctx);
    *Descend(whole, parts, 1, path) = value;
    field->read(self, whole, ctx);
}

void Call(Object& object, const std::string& method, const Json& arg, ReadContext& ctx) {
    const TypeInfo& info = TypeOf(object);
    const TypeInfo* declaring = nullptr;
    const MethodInfo* m = info.FindMethod(method, &declaring);
    if (!m) throw SettingError("no bindable method '" + method + "' on " + info.name);
    // Checked here because the bound call would otherwise quietly use a default-constructed
    // argument.
    if (m->takesArgument && arg.is_null()) throw SettingError("method '" + method + "' needs an argument");
    // Binding decodes the argument and resolves its references first, so a bad one throws before
    // the method runs.
    auto call = m->bind(arg, ctx);
    call(declaring->fromObject(&object));
}

Json Settings(Object& object, WriteContext& ctx) {
    Json out = Json::object();
    const TypeInfo* info = Registry::Find(typeid(object));
    // Unlike Get, an unregistered type gives an empty object instead of an error.
    if (!info || !info->fromObject) return out;
    info->ForEachField([&](const TypeInfo& declaring, const FieldInfo& f) {
        out[f.name] = f.write(declaring.fromObject(&object), ctx);
    });
    for (const TypeInfo* t = info; t; t = t->Base())
        for (const PropertyInfo& p : t->properties) {
            try {
                out[p.name] = p.get(t->fromObject(&object), ctx);
            } catch (const std::exception&) {
                // One failing getter must not cost the caller the remaining values. Only
                // properties are guarded; a setting that throws while being written ends the call.
                out[p.name] = nullptr;
            }
        }
    return out;
}

}  // namespace Reflect
}  // namespace engine
