/*
 * Turns JSON text into scenes, templates and asset settings, copies object hierarchies, and
 * resolves the textual references found in settings. A file is checked as a whole, then its
 * objects are made and parented, then settings are applied, so that a setting can point at an
 * object listed later. Copying follows the same order: objects and components first, then parents,
 * then settings with their references remapped. Code that reads one value throws SettingError, and
 * the callers here turn it into a LoadError that says where in the file it happened.
 */
#include "platform/engine/SceneLoader.h"

#include <algorithm>
#include <string_view>
#include <fstream>
#include <sstream>
#include <map>
#include <set>
#include <unordered_map>

#include "platform/engine/DataAsset.h"
#include "platform/engine/JsonInput.h"
#include "platform/engine/Log.h"
#include "platform/engine/World.h"

namespace engine {
namespace {

// Keys accepted on an object entry; ValidateObjects refuses others. A new key has to be added here
// as well as handled in CreateObjects or ApplyObjectSettings.
const std::set<std::string> k_ObjectKeys = {"id",         "name",      "active",   "layer",    "tag",
                                            "parent",     "transform", "components", "template", "set",
                                            "persistent", "comment"};
const std::set<std::string> k_TransformKeys = {"position", "rotation", "scale"};

// Builds the place part of an error message and leaves out the parts that are empty. For example,
// "a.json", "door", "Light" and "color" give "a.json: object 'door', component 'Light', setting
// 'color'".
std::string Where(const std::string& file, const std::string& id, const std::string& component = "",
                  const std::string& setting = "") {
    std::string out = file;
    if (!id.empty()) out += ": object '" + id + "'";
    if (!component.empty()) out += ", component '" + component + "'";
    if (!setting.empty()) out += ", setting '" + setting + "'";
    return out;
}

// Removes one leading '#', so "#door" and "door" both name the object "door". An empty string
// comes back empty.
std::string StripHash(const std::string& ref) { return !ref.empty() && ref[0] == '#' ? ref.substr(1) : ref; }

// Resolves "#id" among the objects of the file being loaded, before falling back to the live world.
class FileReadContext : public WorldReadContext {
public:
    // Keeps a reference to the map, not a copy, so the caller's map must outlive this context.
    FileReadContext(World& world, const std::unordered_map<std::string, GameObject*>& ids)
        : WorldReadContext(world), m_ids(ids) {}

protected:
    // The file's own objects win: if the file and the live world both have a "door", "#door" means
    // the one being loaded. This matters because the new objects are still in a staged scene while
    // their settings are read.
    GameObject* FindId(const std::string& id) override {
        auto it = m_ids.find(id);
        if (it != m_ids.end()) return it->second;
        return m_world.FindById(id);
    }

private:
    const std::unordered_map<std::string, GameObject*>& m_ids;
};

// Sets just the parts that the entry names. A template copy whose entry gives only a position
// therefore keeps the rotation and scale it was copied with. Unknown keys are passed over here, as
// ValidateObjects has already refused them.
void ReadTransform(Transform& t, const Json& j) {
    ReadContext* none = nullptr;
    (void)none;
    // The codecs ask for a context, but a transform holds plain numbers, so a reference in one is
    // an error rather than a lookup.
    struct NoRefs : ReadContext {
        Object* ResolveObject(const std::string&) override { throw SettingError("references are not allowed here"); }
        DataAsset* ResolveAsset(const std::string&) override { throw SettingError("references are not allowed here"); }
    } ctx;
    for (auto it = j.begin(); it != j.end(); ++it) {
        try {
            if (it.key() == "position") {
                Vector3 v;
                Codec<Vector3>::Read(v, it.value(), ctx);
                t.SetLocalPosition(v);
            } else if (it.key() == "rotation") {
                Quaternion q;
                Codec<Quaternion>::Read(q, it.value(), ctx);
                t.SetLocalRotation(q);
            } else if (it.key() == "scale") {
                Vector3 v;
                Codec<Vector3>::Read(v, it.value(), ctx);
                t.SetLocalScale(v);
            }
        } catch (const SettingError& e) {
            throw SettingError("transform." + it.key() + ": " + e.what());
        }
    }
}

// Applies one component's entry in the order the JSON object is iterated. A failure stops at once
// and is reported with file, object, component and setting.
void ApplySettings(Component& component, const TypeInfo& info, const Json& settings, ReadContext& ctx,
                   const std::string& file, const std::string& id) {
    for (auto it = settings.begin(); it != settings.end(); ++it) {
        const std::string& key = it.key();
        // The type was used to make the component and the comment is for readers of the file, so
        // neither is looked up as a field.
        if (key == "type" || key == "comment") continue;
        try {
            // Handled before the field lookup because it is set through the component itself and
            // needs no registered field.
            if (key == "enabled") {
                if (!it.value().is_boolean()) throw SettingError("expected true or false");
                component.SetEnabled(it.value().get<bool>());
                continue;
            }
            const TypeInfo* declaring = nullptr;
            const FieldInfo* field = info.FindField(key, &declaring);
            if (!field) throw SettingError("unknown setting");
            // The field may come from a base type, so the component pointer is converted to the
            // type that declares it before the reader gets it.
            field->read(declaring->fromObject(&component), it.value(), ctx);
        } catch (const SettingError& e) {
            throw LoadError(Where(file, id, info.name, key) + ": " + e.what());
        }
    }
}

// An object that has been made but whose settings still wait. The JSON pointers lead into the
// parsed document and the object belongs to the scene, so both must stay alive and unmoved while
// this is in use.
struct Pending {
    const Json* entry;
    GameObject* object;
    std::string id;
    std::vector<std::pair<Component*, const Json*>> components;
};

// Checks the shape of a whole file before anything is made: keys and value kinds of every object, component
// types, ids, parents (each exists, no cycle). Returns the list of objects.
const Json& ValidateObjects(const std::string& file, const Json& doc) {
    if (!doc.is_object()) throw LoadError(file + ": the file must hold a JSON object");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "comment")
            throw LoadError(file + ": unknown key '" + it.key() + "' (expected \"objects\")");
    if (!doc.contains("objects") || !doc["objects"].is_array()) throw LoadError(file + ": \"objects\" must be a list");
    const Json& objects = doc["objects"];

    // Validate the shape of everything first.
    std::map<std::string, std::string> parents;
    // Collects the ids first; parents are compared with it after the loop, so a child may be
    // listed before its parent.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        // An object without an id is named by its position in messages, such as "#3" for the
        // fourth entry.
        std::string label = "#" + std::to_string(i);
        if (!o.is_object()) throw LoadError(Where(file, label) + ": each object must be a JSON object");
        std::string id;
        if (o.contains("id")) {
            if (!o["id"].is_string() || o["id"].get<std::string>().empty())
                throw LoadError(Where(file, label) + ": \"id\" must be a non-empty string");
            id = o["id"].get<std::string>();
            // The insert does the test too: its second result is false when the id was already
            // there.
            if (!seen.insert(id).second) throw LoadError(Where(file, id) + ": duplicate id");
            label = id;
        }
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!k_ObjectKeys.count(it.key())) throw LoadError(Where(file, label) + ": unknown key '" + it.key() + "'");
        if (o.contains("name") && !o["name"].is_string()) throw LoadError(Where(file, label) + ": \"name\" must be a string");
        if (o.contains("active") && !o["active"].is_boolean())
            throw LoadError(Where(file, label) + ": \"active\" must be true or false");
        if (o.contains("persistent") && !o["persistent"].is_boolean())
            throw LoadError(Where(file, label) + ": \"persistent\" must be true or false");
        if (o.contains("tag") && !o["tag"].is_string()) throw LoadError(Where(file, label) + ": \"tag\" must be a string");
        // The unsigned test turns away negative and fractional numbers before the range test, so 0
        // and 31 pass while -1, 2.5 and 32 fail.
        if (o.contains("layer") &&
            (!o["layer"].is_number_unsigned() || o["layer"].get<std::uint64_t>() > 31))
            throw LoadError(Where(file, label) + ": \"layer\" must be an integer 0-31");
        if (o.contains("transform")) {
            if (!o["transform"].is_object()) throw LoadError(Where(file, label) + ": \"transform\" must be an object");
            for (auto it = o["transform"].begin(); it != o["transform"].end(); ++it)
                if (!k_TransformKeys.count(it.key()))
                    throw LoadError(Where(file, label) + ": unknown transform key '" + it.key() + "'");
        }
        if (o.contains("parent")) {
            if (!o["parent"].is_string()) throw LoadError(Where(file, label) + ": \"parent\" must be an id");
            // The parent table is keyed by the child's id, so a child without one could not be
            // entered in it.
            if (id.empty()) throw LoadError(Where(file, label) + ": an object with a parent needs an id");
            parents[id] = StripHash(o["parent"].get<std::string>());
        }
        if (o.contains("components")) {
            if (!o["components"].is_array()) throw LoadError(Where(file, label) + ": \"components\" must be a list");
            for (const Json& c : o["components"]) {
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
                    throw LoadError(Where(file, label) + ": each component needs a \"type\"");
                // CreateObjects uses the registry entry and its addComponent without testing them
                // again; this check is what allows that.
                const TypeInfo* info = Registry::Find(c["type"].get<std::string>());
                if (!info || info->kind != TypeKind::Component || !info->addComponent)
                    throw LoadError(Where(file, label, c["type"].get<std::string>()) + ": unknown component type");
            }
        }
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the text begins with '%'.
        if (o.contains("template") &&
            (!o["template"].is_string() || o["template"].get<std::string>().rfind('%', 0) != 0))
            throw LoadError(Where(file, label) + ": \"template\" must be a \"%path\" reference");
        // Overrides change components that a template copy brought along. Components listed in the
        // entry itself carry their settings directly.
        if (o.contains("set") && (!o.contains("template") || !o["set"].is_object()))
            throw LoadError(Where(file, label) + ": \"set\" needs a \"template\" and must be an object");
    }
    for (const auto& [child, parent] : parents)
        if (!seen.count(parent)) throw LoadError(Where(file, child) + ": parent '" + parent + "' does not exist");
    // Each object's chain of parents is walked once: a walk stops at an object already known to reach a root, and
    // meeting an object of the walk in progress is a cycle. Linear in the number of objects, whatever the depth.
    {
        // The views point into the strings of the parents map, which must not change while the
        // walks run.
        std::unordered_map<std::string_view, int> state;  // 1: on the walk in progress, 2: reaches a root
        std::vector<std::string_view> path;
        // With b under a and c under b, the walk from b marks b and a, then sets both to 2; the
        // walk from c stops at b. With a under b and b under a, the walk from a comes back to a
        // while it is still 1, which is the cycle.
        for (const auto& [child, parentOfChild] : parents) {
            path.clear();
            std::string_view at = child;
            for (;;) {
                auto known = state.find(at);
                if (known != state.end()) {
                    if (known->second == 1) throw LoadError(Where(file, std::string(at)) + ": parents form a cycle");
                    break;
                }
                state[at] = 1;
                path.push_back(at);
                auto next = parents.find(std::string(at));
                // Having no entry in the table means having no parent: a root was reached.
                if (next == parents.end()) break;
                at = next->second;
            }
            // The walk ended at a root or at an object known to reach one, so each object on it
            // does too and later walks can stop there.
            for (std::string_view done : path) state[done] = 2;
        }
    }
    return objects;
}

// Makes every object of a validated list in `into` (templates copied, names, flags, transforms, components
// without their settings), then parents them in file order. Returns the objects in file order.
std::vector<Pending> CreateObjects(World& world, Scene& into, const std::string& file, const Json& objects,
                                   std::unordered_map<std::string, GameObject*>& ids) {
    // Filled in file order, which later steps rely on for parenting, for settings and for the
    // result.
    std::vector<Pending> pending;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Json& o = objects[i];
        Pending p;
        p.entry = &o;
        p.id = o.value("id", std::string());
        std::string label = p.id.empty() ? "#" + std::to_string(i) : p.id;
        if (o.contains("template")) {
            GameObject* tpl;
            try {
                // The first character is the '%' of the reference, which the asset store does not
                // take as part of the path.
                tpl = world.assets().LoadTemplate(o["template"].get<std::string>().substr(1));
            } catch (const LoadError& e) {
                throw LoadError(Where(file, label) + ": template " + o["template"].get<std::string>() + ": " + e.what());
            }
            // The copy starts without a parent; the loop at the end places it if the entry names
            // one.
            p.object = CloneHierarchy(world, *tpl, into, nullptr);
        } else {
            p.object = into.Adopt(std::make_unique<GameObject>(p.id.empty() ? "GameObject" : p.id));
        }
        GameObject& go = *p.object;
        // A name in the entry wins. Without one, a plain object takes its id, while a template
        // copy keeps the name it got from the template.
        if (o.contains("name")) go.SetName(o["name"].get<std::string>());
        else if (!p.id.empty() && !o.contains("template")) go.SetName(p.id);
        if (o.contains("active")) go.InitActive(o["active"].get<bool>());
        if (o.contains("layer")) go.SetLayer(o["layer"].get<int>());
        if (o.contains("tag")) go.tag = o["tag"].get<std::string>();
        // For a template copy this replaces the file id that the clone took from the template's
        // root. The id goes both to the map used while loading and to the scene's own lookup.
        if (!p.id.empty()) {
            go.InitFileId(p.id);
            ids[p.id] = &go;
            into.SetId(p.id, go);
        }
        if (o.contains("transform")) {
            try {
                ReadTransform(go.transform(), o["transform"]);
            } catch (const SettingError& e) {
                throw LoadError(Where(file, label) + ": " + e.what());
            }
        }
        if (o.contains("components"))
            for (const Json& c : o["components"]) {
                const TypeInfo* info = Registry::Find(c["type"].get<std::string>());
                // Only made here, with its entry remembered. Settings wait until each object
                // exists, since they may refer to one further down the file.
                p.components.emplace_back(info->addComponent(go), &c);
            }
        pending.push_back(std::move(p));
    }
    // A second pass, because a parent may be listed after its child. The lookup finds each parent,
    // as validation has checked that its id is in the file.
    for (const Pending& p : pending)
        if (p.entry->contains("parent"))
            p.object->transform().SetParent(&ids.at(StripHash((*p.entry)["parent"].get<std::string>()))->transform(),
                                            false);
    return pending;
}

// Sets every component's settings and each template copy's overrides, once every object of the file exists (so
// references may point anywhere in it), then runs the checks of whole components.
void ApplyObjectSettings(World& world, const std::string& file, const std::vector<Pending>& pending,
                         const std::unordered_map<std::string, GameObject*>& ids) {
    // One context serves the whole file, so references in components and in overrides resolve by
    // the same rules.
    FileReadContext ctx(world, ids);
    for (const Pending& p : pending) {
        for (auto& [component, settings] : p.components)
            ApplySettings(*component, *Registry::Find(typeid(*component)), *settings, ctx, file, p.id);
        if (p.entry->contains("set")) {
            const Json& set = (*p.entry)["set"];
            for (auto it = set.begin(); it != set.end(); ++it) {
                std::string reference, path;
                std::string key = it.key();
                // "Type.setting.sub": the longest registered type name that the object has.
                Component* target = nullptr;
                std::string typeName;
                // Tries each prefix that ends at a dot and lets later matches replace earlier
                // ones, so the longest wins. For "Light.color.r" on an object with a Light, the
                // prefix "Light" matches and leaves "color.r"; "Light.color" is tried next and
                // changes nothing unless it names a type the object has too.
                for (std::size_t dot = key.find('.'); dot != std::string::npos; dot = key.find('.', dot + 1)) {
                    std::string candidate = key.substr(0, dot);
                    if (Component* c = FindComponentByTypeName(*p.object, candidate)) {
                        target = c;
                        typeName = candidate;
                        path = key.substr(dot + 1);
                    }
                }
                if (!target) throw LoadError(Where(file, p.id, "", key) + ": no component of that type on the object");
                try {
                    Reflect::Set(*target, path, it.value(), ctx);
                } catch (const SettingError& e) {
                    throw LoadError(Where(file, p.id, typeName, path) + ": " + e.what());
                }
            }
        }
    }
    // Checks of whole components, once every object, parent and setting of the file is in place.
    for (const Pending& p : pending)
        for (auto& [component, settings] : p.components)
            for (const TypeInfo* t = Registry::Find(typeid(*component)); t; t = t->Base())
                if (t->check) try {
                        // The checks go from the component's own type up through its bases, and
                        // the first that throws ends the load.
                        t->check(t->fromObject(component));
                    } catch (const SettingError& e) {
                        throw LoadError(Where(file, p.id, Registry::Find(typeid(*component))->name) + ": " + e.what());
                    }
}

// Builds every object of a file into `into` (validate, create, apply); returns the objects in file order. Every
// load of a scene or template, at once or over frames, goes through here.
std::vector<Pending> BuildObjects(World& world, Scene& into, const std::string& file, const Json& doc,
                                  std::unordered_map<std::string, GameObject*>& ids) {
    // The order matters: creation relies on the validated shape, and applying settings relies on
    // the filled id map. The returned entries point into the document, so the caller must keep it
    // while using them.
    const Json& objects = ValidateObjects(file, doc);
    std::vector<Pending> pending = CreateObjects(world, into, file, objects, ids);
    ApplyObjectSettings(world, file, pending, ids);
    return pending;
}

}  // namespace

// Reads a whole file as bytes and refuses one above the size cap. The size is tested twice: before
// reading, to avoid a needless read, and afterwards on what was really read.
std::string ReadContentFile(const std::filesystem::path& file) {
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec) throw LoadError(file.string() + ": cannot open the file (" + ec.message() + ")");
    if (!std::filesystem::is_regular_file(status)) throw LoadError(file.string() + ": not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    // If measuring fails, the size is the largest value of its type; the read below is then
    // bounded by the cap and the second test decides.
    if (!ec && size > k_MaxContentFileSize)
        throw LoadError(Str(file.string(), ": larger than ", k_MaxContentFileSize, " bytes (", size, ")"));
    std::ifstream in(file, std::ios::binary);
    if (!in) throw LoadError(file.string() + ": cannot open the file");
    // Read at most one byte past the cap, in case the file grew since it was measured.
    std::string text(static_cast<std::size_t>(std::min<std::uintmax_t>(size, k_MaxContentFileSize) + 1), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cuts the buffer to what arrived. A file of 10 bytes gets a buffer of 11, the read stops
    // after 10, and the text ends up 10 long.
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > k_MaxContentFileSize)
        throw LoadError(Str(file.string(), ": larger than ", k_MaxContentFileSize, " bytes"));
    return text;
}

// Adds the file name to a parse error, which the parser, given just the text, cannot know.
Json ParseContentJson(const std::string& file, const std::string& text) {
    try {
        return ParseJsonInput(text);
    } catch (const JsonInputError& e) {
        throw LoadError(file + ": bad JSON: " + e.what());
    }
}

// The scene comes back staged, not live. Its objects, parents and settings are complete, and the
// document can be dropped once it is built.
std::unique_ptr<Scene> SceneLoader::LoadScene(World& world, const std::string& sceneName, const std::string& file,
                                              const std::string& text) {
    Json doc = ParseContentJson(file, text);
    auto scene = std::make_unique<Scene>(sceneName);
    scene->SetPath(file);
    std::unordered_map<std::string, GameObject*> ids;
    // On failure the staged scene is dropped whole: no hook ever ran on its objects.
    BuildObjects(world, *scene, file, doc, ids);
    return scene;
}

// Builds in a scene of its own first, so that a file that fails to load or has the wrong number of
// roots leaves none of its objects in the store.
GameObject* SceneLoader::LoadTemplate(World& world, Scene& into, const std::string& file, const std::string& text) {
    Json doc = ParseContentJson(file, text);
    Scene staging(into.name());
    std::unordered_map<std::string, GameObject*> ids;
    auto pending = BuildObjects(world, staging, file, doc, ids);
    auto roots = staging.RootObjects();
    // Callers get a single object for a template, so both an empty file and one with two roots are
    // refused.
    if (roots.size() != 1) throw LoadError(file + ": a template must have exactly one root object");
    GameObject* root = roots.front();
    // Move the finished hierarchy into the store.
    std::vector<GameObject*> all;
    // The pointers are gathered before the first move, because releasing an object changes the
    // list being looped over.
    for (const auto& o : staging.objects()) all.push_back(o.get());
    for (GameObject* go : all) into.Adopt(staging.Release(*go));
    return root;
}

// Applies settings straight to the asset, in the order of the document; those read before a
// failing one have already taken effect when it throws.
void SceneLoader::ReadAssetSettings(World& world, Object& asset, const TypeInfo& info, const std::string& file,
                                    const Json& doc) {
    // An asset file has no objects, so the map is empty and "#id" goes on to the live world. It is
    // a named variable because the context keeps a reference to it.
    std::unordered_map<std::string, GameObject*> none;
    FileReadContext ctx(world, none);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key() == "type" || it.key() == "comment") continue;
        const TypeInfo* declaring = nullptr;
        const FieldInfo* field = info.FindField(it.key(), &declaring);
        if (!field) throw LoadError(file + ": asset '" + info.name + "', setting '" + it.key() + "': unknown setting");
        try {
            field->read(declaring->fromObject(&asset), it.value(), ctx);
        } catch (const SettingError& e) {
            throw LoadError(file + ": asset '" + info.name + "', setting '" + it.key() + "': " + e.what());
        }
    }
}

namespace {

// The bookkeeping of one copy in progress. Kept for the next copy once done, so a warm copy allocates none of
// it; a copy may start another while it runs (a bound event argument naming a template loads that template,
// whose own objects may be copies), so each running copy has its own.
struct CloneStorage {
    std::vector<GameObject*> sources, copies;  // hierarchy order
    std::vector<std::pair<const Component*, Component*>> components;
    std::vector<std::pair<const Object*, Object*>> pairs;  // original, copy; sorted by original once complete
};

// Borrows a storage for the length of one copy. The destructor returns it even when the copy
// throws, and a copy started meanwhile finds it gone from the spare list and takes another.
class CloneStorageLease {
public:
    CloneStorageLease() {
        auto& spare = Spare();
        if (spare.empty()) {
            m_storage = std::make_unique<CloneStorage>();
        } else {
            m_storage = std::move(spare.back());
            spare.pop_back();
        }
    }
    ~CloneStorageLease() {
        // Clearing drops the pointers but keeps the vectors' capacity, which is what the next copy
        // reuses.
        m_storage->sources.clear();
        m_storage->copies.clear();
        m_storage->components.clear();
        m_storage->pairs.clear();
        Spare().push_back(std::move(m_storage));
    }
    CloneStorageLease(const CloneStorageLease&) = delete;
    CloneStorageLease& operator=(const CloneStorageLease&) = delete;
    CloneStorage& operator*() { return *m_storage; }

private:
    static std::vector<std::unique_ptr<CloneStorage>>& Spare() {
        static std::vector<std::unique_ptr<CloneStorage>> spare;  // main thread only
        return spare;
    }
    std::unique_ptr<CloneStorage> m_storage;
};

// The originals of a hierarchy being copied and their copies.
class HierarchyCopy : public CopyContext {
public:
    HierarchyCopy(World& world, std::vector<std::pair<const Object*, Object*>>& pairs)
        : m_pairs(pairs), m_references(world) {}
    void Add(const Object* original, Object* copy) { m_pairs.emplace_back(original, copy); }
    // Sorts by the original's address, which the binary search in Remap depends on. It must be
    // called after the last Add and before the first Remap.
    void Seal() { std::sort(m_pairs.begin(), m_pairs.end()); }
    // An object that is not part of the copied hierarchy is returned unchanged, so the copy goes
    // on referring to the same outside object as the original. Null stays null in the same way.
    Object* Remap(Object* original) const override {
        auto it = std::lower_bound(m_pairs.begin(), m_pairs.end(), original,
                                   [](const auto& pair, const Object* o) { return pair.first < o; });
        return it != m_pairs.end() && it->first == original ? it->second : original;
    }
    ReadContext& references() override { return m_references; }

private:
    std::vector<std::pair<const Object*, Object*>>& m_pairs;
    WorldReadContext m_references;
};

// Copies every setting of `type` and its bases from `source` onto `copy`, bases first.
void CopyComponentSettings(const TypeInfo& type, const Component& source, Component& copy, HierarchyCopy& ctx) {
    if (const TypeInfo* base = type.Base()) CopyComponentSettings(*base, source, copy, ctx);
    if (type.fields.empty()) return;
    // Fields are reached relative to their declaring type, so both pointers are converted to it.
    // The source is converted through a non-const pointer, but its result is held as const.
    void* self = type.fromObject(&copy);
    const void* from = type.fromObject(const_cast<Component*>(&source));
    for (const FieldInfo& f : type.fields) {
        try {
            // Thrown inside the try so that it gets the setting and type names from the handler
            // below, like a failed copy.
            if (!f.copy) throw SettingError("the setting has no copy");
            f.copy(self, from, ctx);
        } catch (const SettingError& e) {
            throw EngineError("cannot copy setting '" + f.name + "' of " + type.name + ": " + e.what());
        }
    }
}

}  // namespace

// Works in passes: make the objects and components, sort the pairs, set parents, then copy
// settings. Settings come last because a reference may lead to any object of the hierarchy, and
// its copy must exist to be found. Returns the copy of the original, placed under the given
// parent, or without one if that is null.
GameObject* CloneHierarchy(World& world, const GameObject& original, Scene& into, Transform* parent) {
    // Parents before children (hierarchy order), without recursion: any depth is safe.
    CloneStorageLease lease;
    CloneStorage& storage = *lease;
    std::vector<GameObject*>& sources = storage.sources;
    std::vector<GameObject*>& copies = storage.copies;
    auto& components = storage.components;
    CollectHierarchy(original, sources);
    HierarchyCopy ctx(world, storage.pairs);
    for (GameObject* src : sources) {
        GameObject* dst = into.Adopt(std::make_unique<GameObject>(src->name()));
        copies.push_back(dst);
        dst->InitActive(src->activeSelf());
        dst->SetLayer(src->layer());
        dst->tag = src->tag;
        // The copy has the same file id as its original, so a file id alone does not tell the two
        // apart.
        dst->InitFileId(src->fileId());
        Transform& st = src->transform();
        Transform& dt = dst->transform();
        dt.SetLocalPosition(st.localPosition());
        dt.SetLocalRotation(st.localRotation());
        dt.SetLocalScale(st.localScale());
        ctx.Add(src, dst);
        ctx.Add(&st, &dt);
        for (const auto& c : src->components()) {
            // A new object already has its transform, whose values were set above; adding another
            // would duplicate it.
            if (c.get() == &st) continue;
            const Component& component = *c;
            const TypeInfo* info = Registry::Find(typeid(component));
            // Checked before the component is made; the settings pass at the end then uses the
            // registry entry without a test.
            if (!info || !info->addComponent)
                throw EngineError("cannot copy '" + src->name() + "': component type " + c->TypeName() +
                                  " is not registered");
            Component* made = info->addComponent(*dst);
            made->SetEnabled(c->enabled());
            ctx.Add(c.get(), made);
            components.emplace_back(c.get(), made);
        }
    }
    ctx.Seal();
    // Each copy under the copy of its original's parent, in hierarchy order (so siblings keep their order).
    for (std::size_t i = 0; i < sources.size(); ++i) {
        // The first object is the top of the copy and goes where the caller asked, whatever its
        // original's parent is. For the others the original's parent lies inside the hierarchy, so
        // Remap gives the parent's copy.
        Transform* under = i == 0 ? parent : static_cast<Transform*>(ctx.Remap(sources[i]->transform().parent()));
        if (under) copies[i]->transform().SetParent(under, false);
    }
    for (const auto& [src, dst] : components) CopyComponentSettings(*Registry::Find(typeid(*src)), *src, *dst, ctx);
    return copies.empty() ? nullptr : copies.front();
}

GameObject* WorldReadContext::FindId(const std::string& id) { return m_world.FindById(id); }

// Takes "%path" for a template, "#id" for an object and "#id/Type" for one of its components.
// Empty text means no reference and gives null; something named but not found throws instead.
Object* WorldReadContext::ResolveObject(const std::string& reference) {
    if (reference.empty()) return nullptr;
    if (reference[0] == '%') {
        try {
            return m_world.assets().LoadTemplate(reference.substr(1));
        } catch (const LoadError& e) {
            throw SettingError(std::string("template ") + reference + ": " + e.what());
        }
    }
    if (reference[0] != '#') throw SettingError("a reference must start with # or %: '" + reference + "'");
    std::string body = reference.substr(1);
    auto slash = body.find('/');
    // "#door/Light" splits into the id "door" and the type "Light". Without a slash the whole body
    // is the id.
    std::string id = body.substr(0, slash);
    GameObject* go = FindId(id);
    if (!go) throw DanglingReferenceError("dangling reference '" + reference + "': no object with id '" + id + "'");
    if (slash == std::string::npos) return go;
    std::string typeName = body.substr(slash + 1);
    // Answered from the object directly, before the registry is asked, so it does not depend on a
    // registered type of that name.
    if (typeName == "Transform") return &go->transform();
    const TypeInfo* info = Registry::Find(typeName);
    if (!info) throw SettingError("unknown type '" + typeName + "' in reference '" + reference + "'");
    Component* c = FindComponentByTypeName(*go, typeName);
    if (!c) throw DanglingReferenceError("dangling reference '" + reference + "': the object has no " + typeName);
    return c;
}

// The counterpart for data assets, written "@path". A load failure becomes a SettingError, which
// lets the code reading the setting add its own place to the message.
DataAsset* WorldReadContext::ResolveAsset(const std::string& reference) {
    if (reference.empty()) return nullptr;
    if (reference[0] != '@') throw SettingError("an asset reference must start with @: '" + reference + "'");
    try {
        return m_world.assets().Load(reference.substr(1));
    } catch (const LoadError& e) {
        throw SettingError(std::string("asset ") + reference + ": " + e.what());
    }
}

// Returns the first match in component order, where a component of a derived type counts as well.
// Null means either that the name is not registered or that the object has no such component.
Component* FindComponentByTypeName(const GameObject& object, const std::string& typeName) {
    const TypeInfo* wanted = Registry::Find(typeName);
    if (!wanted) return nullptr;
    for (const auto& c : object.components()) {
        const Component& component = *c;
        const TypeInfo* info = Registry::Find(typeid(component));
        if (info && info->IsA(*wanted)) return c.get();
    }
    // Types registered without a base link still match through C++ inheritance.
    if (wanted->fromObject)
        for (const auto& c : object.components())
            if (wanted->fromObject(c.get())) return c.get();
    return nullptr;
}

// Splits text into a reference and the member path after it, and leaves both outputs untouched
// when it returns false. The split needs care because type names may contain dots themselves.
bool SplitMemberReference(const std::string& text, std::string& reference, std::string& path) {
    if (!text.empty() && text[0] == '@') {
        // "@folder/asset.setting": asset paths have folders but no dots.
        auto lastSlash = text.rfind('/');
        // The search starts at the last slash, so the first dot after the folders ends the asset's
        // path; later dots belong to the member path.
        auto dot = text.find('.', lastSlash == std::string::npos ? 0 : lastSlash);
        if (dot == std::string::npos) return false;
        reference = text.substr(0, dot);
        path = text.substr(dot + 1);
        return true;
    }
    auto slash = text.find('/');
    if (slash == std::string::npos) {
        // "#id.name" or "@asset.name"
        auto dot = text.find('.');
        // No dot means that no member is named. Otherwise "#lamp.name" gives "#lamp" and "name".
        if (dot == std::string::npos) return false;
        reference = text.substr(0, dot);
        path = text.substr(dot + 1);
        return true;
    }
    std::string rest = text.substr(slash + 1);
    // Longest registered type name before a dot.
    std::size_t best = std::string::npos;
    // With Light registered, "#lamp/Light.color.r" finds its dot at 5 in "Light.color.r". The
    // reference is then the first 5 + 1 + 5 = 11 characters, "#lamp/Light", and the path is
    // "color.r".
    for (std::size_t dot = rest.find('.'); dot != std::string::npos; dot = rest.find('.', dot + 1))
        if (Registry::Find(rest.substr(0, dot)) || rest.substr(0, dot) == "Transform") best = dot;
    if (best == std::string::npos) return false;
    reference = text.substr(0, slash + 1 + best);
    path = rest.substr(best + 1);
    return true;
}

}  // namespace engine
