#pragma once
// A set of GameObjects loaded together: the active scene, the persistent set, or the template store.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name) : m_name(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    // The file it came from ("" for scenes built in code).
    const std::string& path() const { return m_path; }
    // Live scenes run hooks; staged scenes and the template store never do.
    bool live() const { return m_live; }

    // Every object, in the order they joined the scene.
    const std::vector<std::unique_ptr<GameObject>>& objects() const {
        if (m_holes) Compact();
        return m_objects;
    }
    std::vector<GameObject*> RootObjects() const;
    // The object with this file id, or nullptr.
    GameObject* FindById(const std::string& id) const;

    // Engine-internal: ownership moves while building, copying and moving objects between scenes.
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void SetPath(std::string path) { m_path = std::move(path); }
    void SetId(const std::string& id, GameObject& object) { m_ids[id] = Ref<GameObject>(&object); }

private:
    friend class World;

    std::string m_name;
    std::string m_path;
    bool m_live = false;
    // Objects that leave leave a hole (so a release is O(1)); the holes are closed, in one pass keeping the order,
    // the next time the list is read.
    void Compact() const;
    mutable std::vector<std::unique_ptr<GameObject>> m_objects;
    mutable std::size_t m_holes = 0;
    std::unordered_map<std::string, Ref<GameObject>> m_ids;
};

}  // namespace engine
