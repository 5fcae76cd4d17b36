#include "platform/packages/quest/MessageSystem.h"

#include "platform/engine/SceneLoader.h"

namespace quest {

BW_COMPONENT(MessageReceiver, "quest.MessageReceiver") {
    t.Setting("message", &MessageReceiver::message);
    t.Setting("OnMessage", &MessageReceiver::OnMessage);
    t.Property("lastParameter", &MessageReceiver::lastParameter);
    t.Property("receivedCount", &MessageReceiver::receivedCount);
}

void MessageReceiver::Receive(const std::string& parameter) {
    ++m_received;
    m_lastParameter = parameter;
    OnMessage.Invoke(engine::Json(parameter));
}

int MessageSystem::SendMessage(const engine::Object*, engine::Object& target, const std::string& message,
                               const std::string& parameter) {
    engine::GameObject* object = dynamic_cast<engine::GameObject*>(&target);
    if (!object) {
        auto* component = dynamic_cast<engine::Component*>(&target);
        if (!component) return 0;
        object = &component->gameObject();
    }
    // Collected first: a handler may add or remove components of this object.
    std::vector<engine::Ref<engine::Component>> receivers;
    for (const auto& c : object->components()) receivers.emplace_back(c.get());

    int handled = 0;
    engine::WorldReadContext ctx(engine::World::Current());
    for (const auto& ref : receivers) {
        engine::Component* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* receiver = dynamic_cast<MessageReceiver*>(c)) {
            if (receiver->message == message) {
                receiver->Receive(parameter);
                ++handled;
            }
            continue;
        }
        const engine::TypeInfo* info = engine::Registry::Find(typeid(*c));
        const engine::MethodInfo* method = info ? info->FindMethod(message) : nullptr;
        if (!method) continue;
        engine::Reflect::Call(*c, message, method->takesArgument ? engine::Json(parameter) : engine::Json(), ctx);
        ++handled;
    }
    return handled;
}

}  // namespace quest
