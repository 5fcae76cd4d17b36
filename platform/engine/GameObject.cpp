#include "platform/engine/GameObject.h"

#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    auto transform = std::make_unique<Transform>();
    m_transform = transform.get();
    transform->m_gameObject = this;
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() {
    // Components go first (last added first) while the object still exists for them.
    while (!m_components.empty()) m_components.pop_back();
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = m_transform; t; t = t->parent())
        if (!t->gameObject().m_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    bool before = activeInHierarchy();
    m_activeSelf = active;
    if (before != activeInHierarchy() && m_scene && m_scene->live()) World::Current().OnActivationChanged(*this);
}

Component* GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* info = Registry::Find(typeName);
    if (!info || info->kind != TypeKind::Component || !info->addComponent) return nullptr;
    return info->addComponent(*this);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (m_destroying) throw EngineError("cannot add a component to an object being destroyed: " + name());
    Component* raw = component.get();
    raw->m_gameObject = this;
    m_components.push_back(std::move(component));
    if (m_scene && m_scene->live()) World::Current().OnComponentAdded(*raw);
}

Component::~Component() = default;

Transform& Component::transform() const { return m_gameObject->transform(); }

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (m_registered) World::Current().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroying && m_gameObject->activeInHierarchy();
}

bool Component::CompareTag(const std::string& tag) const { return m_gameObject->tag == tag; }

RoutineHandle Component::StartRoutine(Routine routine) { return World::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { World::Current().StopRoutine(handle); }
void Component::StopAllRoutines() {
    if (World* w = World::CurrentOrNull()) w->StopAllRoutines(*this);
}
void Component::CallLater(const std::string& method, float seconds) {
    World::Current().CallLater(*this, method, seconds, -1.0f);
}
void Component::CallRepeating(const std::string& method, float delay, float interval) {
    World::Current().CallLater(*this, method, delay, interval);
}
void Component::CancelCallLater(const std::string& method) { World::Current().CancelCallLater(*this, &method); }
void Component::CancelAllCallLater() { World::Current().CancelCallLater(*this, nullptr); }
bool Component::IsCallLaterPending(const std::string& method) const {
    return World::Current().IsCallLaterPending(*this, method);
}

Scene::~Scene() {
    // Children before parents is not needed: each object owns only its components.
    m_objects.clear();
}

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : m_objects)
        if (!o->transform().parent() && !o->m_destroying) out.push_back(o.get());
    return out;
}

GameObject* Scene::FindById(const std::string& id) const {
    auto it = m_ids.find(id);
    return it == m_ids.end() ? nullptr : it->second.get();
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->m_scene = this;
    object->m_sceneIndex = m_objects.size();
    m_objects.push_back(std::move(object));
    return m_objects.back().get();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    std::size_t i = object.m_sceneIndex;
    if (i >= m_objects.size() || m_objects[i].get() != &object) throw EngineError("object not in this scene");
    std::unique_ptr<GameObject> out = std::move(m_objects[i]);
    // Keep creation order: shift the rest down (objects leave scenes rarely once pools are warm).
    m_objects.erase(m_objects.begin() + static_cast<std::ptrdiff_t>(i));
    for (std::size_t k = i; k < m_objects.size(); ++k) m_objects[k]->m_sceneIndex = k;
    out->m_scene = nullptr;
    if (!out->m_fileId.empty()) {
        auto it = m_ids.find(out->m_fileId);
        if (it != m_ids.end() && it->second.get() == &object) m_ids.erase(it);
    }
    return out;
}

}  // namespace engine
