#pragma once
// An object in a scene: a name, activation, layer, tag, one Transform and any number of components.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Reflection.h"
#include "platform/engine/Transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    Transform& transform() const { return *m_transform; }
    Scene* scene() const { return m_scene; }
    // The id the object had in its scene or template file ("" for objects made in code).
    const std::string& fileId() const { return m_fileId; }

    bool activeSelf() const { return m_activeSelf; }
    // Active itself and every parent active: kept up to date on activation and re-parenting, so reading it is free.
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    void SetActive(bool active);

    int layer() const { return m_layer; }
    // Changes the layer (0-31 in files); the object's components hear of it (colliders re-pair by it).
    void SetLayer(int layer);
    std::string tag = "Untagged";
    bool CompareTag(const std::string& t) const { return tag == t; }

    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        static_cast<Component*>(raw)->m_hooks = detail::HooksOf<T>();
        static_cast<Component*>(raw)->m_switchHooks = detail::SwitchHooksOf<T>();
        static_cast<Component*>(raw)->m_casts = &detail::CastTable::Of<T>();
        Attach(std::move(component));
        return raw;
    }
    // Adds a registered component by type name; nullptr if the name is not a component type.
    Component* AddComponent(const std::string& typeName);

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : m_components)
            if (auto* t = c->Cast<T>(); t && !c->m_destroying) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components)
            if (auto* t = c->Cast<T>(); t && !c->m_destroying) out.push_back(t);
        return out;
    }
    // This object first, then its children depth first in hierarchy order.
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_transform->children())
            if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // The same into `out`, cleared first: its storage is kept, so a call that finds no more than before
    // allocates nothing.
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        out.clear();
        CollectInChildren<T>(out, includeInactive);
    }
    // This object first, then its parents upwards.
    template <typename T>
    T* GetComponentInParent() const {
        for (const Transform* t = m_transform; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Engine-internal: used while building scenes and copies, before the object is live.
    void InitFileId(std::string id) { m_fileId = std::move(id); }
    void InitActive(bool active) {
        m_activeSelf = active;
        RefreshActiveInHierarchy();
    }

private:
    friend class Scene;
    friend class World;
    friend class Transform;
    friend class SceneLoader;

    template <typename T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : m_components)
            if (auto* t = c->Cast<T>(); t && !c->m_destroying) out.push_back(t);
        for (Transform* child : m_transform->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component);
    // Recomputes the cached state of this object and its descendants from their parents.
    void RefreshActiveInHierarchy();

    std::vector<std::unique_ptr<Component>> m_components;
    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;
    std::string m_fileId;
    int m_layer = 0;
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroying = false;
    std::size_t m_sceneIndex = 0;
};

// Appends `root` and its descendants, depth first in hierarchy order (a parent before its children), without
// recursing, so any depth of hierarchy is safe.
void CollectHierarchy(const GameObject& root, std::vector<GameObject*>& out);

template <typename T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}
template <typename T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_gameObject->GetComponentInChildren<T>(includeInactive);
}
template <typename T>
T* Component::GetComponentInParent() const {
    return m_gameObject->GetComponentInParent<T>();
}

template <typename C>
bool RegisterComponentType(const char* name, void (*describe)(TypeBuilder<C>&)) {
    static_assert(std::is_base_of_v<Component, C>);
    TypeInfo info = detail::MakeTypeInfo<C>(name, TypeKind::Component);
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>) {
        info.addComponent = [](GameObject& go) -> Component* { return go.AddComponent<C>(); };
    }
    TypeInfo& stored = Registry::Add(std::move(info));
    TypeBuilder<C> builder(stored);
    describe(builder);
    // These keys belong to the scene format itself; a setting under one of them could never be set from a file.
    for (const FieldInfo& f : stored.fields)
        if (f.name == "type" || f.name == "enabled" || f.name == "comment")
            throw EngineError(std::string("component ") + name + " registers a setting named '" + f.name +
                              "', which scene files reserve");
    return true;
}

}  // namespace engine
