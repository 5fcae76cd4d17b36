#pragma once
// Reads scene and template files (see docs/scene-format.md): parses and validates the whole file, creates every
// object, resolves references, and only then hands the result over. Any error is one LoadError naming the file,
// object id, component and setting; nothing is left behind.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/engine/Reflection.h"
#include "platform/engine/Scene.h"

namespace engine {

class World;

class SceneLoader {
public:
    // A staged (not yet live) scene from a scene file's text.
    static std::unique_ptr<Scene> LoadScene(World& world, const std::string& sceneName, const std::string& file,
                                            const std::string& text);
    // The single root object of a template file, built into `into` (not live).
    static GameObject* LoadTemplate(World& world, Scene& into, const std::string& file, const std::string& text);
    // Reads the settings of a data asset file into `asset`'s registered fields.
    static void ReadAssetSettings(World& world, Object& asset, const TypeInfo& info, const std::string& file,
                                  const Json& doc);
};

// Content files (scenes, templates, assets, game.json) larger than this are refused unread: the largest shipped
// file is a few hundred kilobytes, and loading takes about twenty times a file's size in memory.
inline constexpr std::uintmax_t k_MaxContentFileSize = 8u * 1024u * 1024u;
// The whole text of a file the game loads; throws LoadError naming the file when it cannot be read, is not a
// regular file (a FIFO would block the read forever) or is larger than k_MaxContentFileSize.
std::string ReadContentFile(const std::filesystem::path& file);
// Parses JSON text read from `file`; any JSON error (syntax, number overflow, ...) is a LoadError naming it.
Json ParseContentJson(const std::string& file, const std::string& text);

// A copy of a hierarchy in `into` (not live): every registered setting copied field to field (no JSON on the
// way), references inside the copied hierarchy remapped to the copies. Throws EngineError if a component type
// is not registered or a setting's check refuses the copied value.
GameObject* CloneHierarchy(World& world, const GameObject& original, Scene& into, Transform* parent);

// Resolves references at run time: "#id" and "#id/Type" among live objects, "@asset", "%template".
class WorldReadContext : public ReadContext {
public:
    explicit WorldReadContext(World& world) : m_world(world) {}
    Object* ResolveObject(const std::string& reference) override;
    DataAsset* ResolveAsset(const std::string& reference) override;

protected:
    virtual GameObject* FindId(const std::string& id);
    World& m_world;
};

// Finds the component of a registered type name (or a type derived from it) on an object.
Component* FindComponentByTypeName(const GameObject& object, const std::string& typeName);
// Splits "#id/Type.path.to.setting" into the object reference ("#id/Type") and the dotted path, using the
// registered type names (which may themselves contain dots).
bool SplitMemberReference(const std::string& text, std::string& reference, std::string& path);

}  // namespace engine
