/*
 * Delivers a named message to the components of one object before returning to the sender.
 * SendMessage finds the GameObject behind the target, then hands the text to each matching
 * MessageReceiver or calls a registered method of that name on other components. Receive stores
 * the text and raises the receiver's scene event.
 */
#include "platform/packages/quest/MessageSystem.h"

#include <algorithm>

#include "platform/engine/SceneLoader.h"

namespace quest {

BW_COMPONENT(MessageReceiver, "quest.MessageReceiver") {
    t.Setting("message", &MessageReceiver::message);
    t.Setting("OnMessage", &MessageReceiver::OnMessage);
    t.Property("lastParameter", &MessageReceiver::lastParameter);
    t.Property("receivedCount", &MessageReceiver::receivedCount);
}

// The count and the text are stored before the event is raised, so a listener that reads
// lastParameter gets this message, even when the event carries no argument.
void MessageReceiver::Receive(const std::string& parameter) {
    ++m_received;
    m_lastParameter = parameter;
    // The parameter becomes an event argument only for a binding that takes it: a text argument is a heap copy.
    const auto& bindings = OnMessage.bindings();
    const bool wanted = std::any_of(bindings.begin(), bindings.end(), [](const engine::SceneEvent::Binding& b) {
        return !b.call && b.info && b.info->takesArgument;
    });
    OnMessage.Invoke(wanted ? engine::Json(parameter) : engine::Json());
}

int MessageSystem::SendMessage(const engine::Object*, engine::Object& target, const std::string& message,
                               const std::string& parameter) {
    engine::GameObject* object = dynamic_cast<engine::GameObject*>(&target);
    if (!object) {
        auto* component = dynamic_cast<engine::Component*>(&target);
        // A target that is neither a GameObject nor a Component has nothing to walk, so it counts
        // as zero handlers.
        if (!component) return 0;
        object = &component->gameObject();
    }
    // The world's walk over the components the object has now: a handler may add or remove components of it.
    int handled = 0;
    engine::World& world = engine::World::Current();
    engine::WorldReadContext ctx(world);
    world.ForEachComponentOf(
        *object, "SendMessage",
        [&](engine::Component& c) {
            if (auto* receiver = dynamic_cast<MessageReceiver*>(&c)) {
                if (receiver->message == message) {
                    // Counted before the handler runs, so one that throws is still part of the
                    // result.
                    ++handled;
                    receiver->Receive(parameter);
                }
                // A receiver stops here whether or not its name matched; it is not searched for a
                // method as well.
                return;
            }
            const engine::TypeInfo* info = engine::Registry::Find(typeid(c));
            const engine::MethodInfo* method = info ? info->FindMethod(message) : nullptr;
            if (!method) return;
            ++handled;
            engine::Reflect::Call(c, message, method->takesArgument ? engine::Json(parameter) : engine::Json(), ctx);
        },
        [] { return true; });
    return handled;
}

}  // namespace quest
