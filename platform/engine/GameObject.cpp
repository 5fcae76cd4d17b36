/*
 * Keeps the state of objects, components and scenes, and tells the World about a change only when
 * it concerns running play: the scene is live or the component is registered. An object owns its
 * components, beginning with the transform its constructor makes; a scene owns its objects and
 * finds each by the index stored in it. Activity flows down the transform tree from parent to
 * child. The cast tables here share one list of type tests, whose positions are the slot numbers.
 */
#include "platform/engine/GameObject.h"

#include "platform/engine/Scene.h"
#include "platform/engine/World.h"

namespace engine {

GameObject::GameObject(std::string name) {
    SetName(std::move(name));
    // Room for the transform and three more, which most objects stay within: one allocation, not three.
    m_components.reserve(4);
    auto transform = std::make_unique<Transform>();
    m_transform = transform.get();
    transform->m_gameObject = this;
    // The transform is wired by hand because it does not pass through Attach; its own transform
    // pointer refers to itself.
    transform->m_transform = m_transform;
    transform->m_hooks = detail::HooksOf<Transform>();  // as AddComponent does: no per-frame hook of its own
    transform->m_switchHooks = detail::SwitchHooksOf<Transform>();
    transform->m_casts = &detail::CastTable::Of<Transform>();
    m_components.push_back(std::move(transform));
}

// The constructor pushed the transform first, so it is destroyed last and the other components'
// destructors can still reach it.
GameObject::~GameObject() {
    // Components go first (last added first) while the object still exists for them.
    while (!m_components.empty()) m_components.pop_back();
}

namespace {
// The two walks' reused stacks (main thread only), with room made when the program starts, deep enough for every
// shipped hierarchy, so that a first walk in play allocates nothing.
template <typename T>
std::vector<T> WithRoom(std::size_t room) {
    std::vector<T> list;
    list.reserve(room);
    return list;
}
std::vector<const GameObject*> s_collectStack = WithRoom<const GameObject*>(256);
std::vector<GameObject*> s_activeStack = WithRoom<GameObject*>(256);
}  // namespace

void CollectHierarchy(const GameObject& root, std::vector<GameObject*>& out) {
    // No hook runs in here: one reused stack (main thread only), so a warm call allocates nothing.
    std::vector<const GameObject*>& stack = s_collectStack;
    stack.clear();
    stack.push_back(&root);
    while (!stack.empty()) {
        const GameObject* go = stack.back();
        stack.pop_back();
        out.push_back(const_cast<GameObject*>(go));
        const auto& kids = go->transform().children();
        // Children are pushed in reverse so that the first is popped first. A root with children A
        // and B, where A has a child C, comes out as root, A, C, B.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back(&(*it)->gameObject());
    }
}

void GameObject::RefreshActiveInHierarchy() {
    // No hook runs in here, so one reused stack serves every call (main thread only) and a warm call allocates nothing.
    std::vector<GameObject*>& stack = s_activeStack;
    const std::size_t base = stack.size();
    stack.push_back(this);
    // Works down to the height found on entry, so entries already on the stack are left alone.
    while (stack.size() > base) {
        GameObject* go = stack.back();
        stack.pop_back();
        const Transform* parent = go->m_transform->parent();
        // A parent is handled before its children, since each child reads the parent's fresh flag
        // here. The starting object relies on its own parent's flag being current already.
        bool active = go->m_activeSelf && (!parent || parent->gameObject().m_activeInHierarchy);
        go->m_activeInHierarchy = active;
        for (Transform* child : go->m_transform->children()) stack.push_back(&child->gameObject());
    }
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    bool before = m_activeInHierarchy;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
    // Switching on an object under an inactive parent changes only its own flag, so the World
    // hears nothing. When the effective state does change, the whole subtree is refreshed before
    // the call.
    if (before != m_activeInHierarchy && m_scene && m_scene->live()) World::Current().OnActivationChanged(*this);
}

void GameObject::SetLayer(int layer) {
    if (layer == m_layer) return;
    m_layer = layer;
    for (const auto& c : m_components)
        if (!c->m_destroying) c->LayerChanged();
}

// Returns null for an unknown name, a type that is not a component, or one without an add
// function, so callers must check the result.
Component* GameObject::AddComponent(const std::string& typeName) {
    const TypeInfo* info = Registry::Find(typeName);
    if (!info || info->kind != TypeKind::Component || !info->addComponent) return nullptr;
    return info->addComponent(*this);
}

// Takes ownership even when it throws: the component is then destroyed with the parameter. Both
// back pointers are set before the World is told, so anything it runs can use them.
void GameObject::Attach(std::unique_ptr<Component> component) {
    if (m_destroying) throw EngineError("cannot add a component to an object being destroyed: " + name());
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->m_transform = m_transform;
    m_components.push_back(std::move(component));
    if (m_scene && m_scene->live()) World::Current().OnComponentAdded(*raw);
}

Component::~Component() = default;

namespace detail {

namespace {
// A static inside the function is built on first use, so slots can be requested during static
// initialization in any order.
std::vector<bool (*)(const Component&)>& CastTableTests() {
    static std::vector<bool (*)(const Component&)> tests;
    return tests;
}
}  // namespace

std::size_t CastTable::NewSlot(Test test) {
    CastTableTests().push_back(test);
    return CastTableTests().size() - 1;
}

// Starts with an undecided entry, -1, for every slot known so far.
CastTable::CastTable(EverySlot) : m_known(CastTableTests().size(), -1) {}

// Slots can be created after a table, so the table grows first: one with 3 entries asked for slot
// 5 while 8 tests exist gains undecided entries 3 to 7, then settles 5. The answer is stored for
// later components using the same table, so a test must depend on the class alone, not on the
// instance's state.
bool CastTable::Decide(std::size_t slot, const Component& c) {
    if (m_known.size() <= slot) m_known.resize(CastTableTests().size(), -1);
    const bool is = CastTableTests()[slot](c);
    m_known[slot] = is ? 1 : 0;
    return is;
}

}  // namespace detail

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    if (m_registered) World::Current().OnEnabledChanged(*this);
}

// The component must already be attached, as its object is read without a null check.
bool Component::isActiveAndEnabled() const {
    return m_enabled && !m_destroying && m_gameObject->activeInHierarchy();
}

void Component::SetHookActive(ComponentHooks hook, bool active) {
    // A set bit means the hook is off. With 4 already off, switching off hook 2 gives 6, and
    // switching it on again gives 4; an unchanged mask returns early without telling the World.
    const unsigned off = active ? (m_hooksOff & ~static_cast<unsigned>(hook)) : (m_hooksOff | hook);
    if (off == m_hooksOff) return;
    m_hooksOff = off;
    if (m_registered) World::Current().OnHookSwitched(*this, hook, active);
}

bool Component::CompareTag(const std::string& tag) const { return m_gameObject->tag == tag; }

RoutineHandle Component::StartRoutine(Routine routine) { return World::Current().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle handle) { World::Current().StopRoutine(handle); }
void Component::StopAllRoutines() {
    // Does nothing when there is no current world, so it can be called after the world is gone.
    if (World* w = World::CurrentOrNull()) w->StopAllRoutines(*this);
}
void Component::CallLater(const std::string& method, float seconds) {
    // Passes -1 in the place where CallRepeating passes its interval.
    World::Current().CallLater(*this, method, seconds, -1.0f);
}
void Component::CallRepeating(const std::string& method, float delay, float interval) {
    World::Current().CallLater(*this, method, delay, interval);
}
void Component::CancelCallLater(const std::string& method) { World::Current().CancelCallLater(*this, &method); }
// A null name takes the place of the method address that CancelCallLater passes.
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
        if (o && !o->transform().parent() && !o->m_destroying) out.push_back(o.get());
    return out;
}

GameObject* Scene::FindById(const std::string& id) const {
    auto it = m_ids.find(id);
    return it == m_ids.end() ? nullptr : it->second.get();
}

// Renumbering has to follow the erase: in a list of A, null, B, the index of B drops from 2 to 1,
// and Release depends on it. Positions held across this call become stale.
void Scene::Compact() const {
    std::erase(m_objects, nullptr);
    for (std::size_t k = 0; k < m_objects.size(); ++k) m_objects[k]->m_sceneIndex = k;
    m_holes = 0;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    object->m_scene = this;
    // The index is taken before the push, so it equals the position the object is about to occupy,
    // holes counted.
    object->m_sceneIndex = m_objects.size();
    m_objects.push_back(std::move(object));
    return m_objects.back().get();
}

std::unique_ptr<GameObject> Scene::Release(GameObject& object) {
    std::size_t i = object.m_sceneIndex;
    // The stored index is trusted only if that position really holds this object.
    if (i >= m_objects.size() || m_objects[i].get() != &object) throw EngineError("object not in this scene");
    std::unique_ptr<GameObject> out = std::move(m_objects[i]);
    // The emptied position stays as a null, which keeps every other object's index valid until
    // Compact.
    ++m_holes;
    out->m_scene = nullptr;
    if (!out->m_fileId.empty()) {
        auto it = m_ids.find(out->m_fileId);
        // The id is dropped only while it still leads to this object, so an entry that now belongs
        // to another one survives.
        if (it != m_ids.end() && it->second.get() == &object) m_ids.erase(it);
    }
    return out;
}

}  // namespace engine
