#pragma once
// The quest system's messages: a named message with a text parameter sent from a sender to a target object.
//
// SendMessage delivers, at once and in component order, to every enabled component of the target's object:
// - a MessageReceiver whose `message` matches raises its OnMessage event with the parameter as its argument;
// - any other component whose registered type has a bindable method named like the message gets that method
//   called (with the parameter when the method takes one).
// A message nobody handles is dropped quietly: quest content decides what listens. A handler that throws is
// logged as an error naming its component, and the message goes on to the next one.
#include <string>

#include "platform/engine/Engine.h"

namespace quest {

class MessageSystem {
public:
    // Returns how many receivers handled it. `target` may be the object or any of its components.
    static int SendMessage(const engine::Object* sender, engine::Object& target, const std::string& message,
                           const std::string& parameter);
};

// Lets a scene react to a message without code: OnMessage listeners receive the parameter as their argument.
class MessageReceiver : public engine::Component {
public:
    std::string message;
    engine::SceneEvent OnMessage;

    const std::string& lastParameter() const { return m_lastParameter; }
    int receivedCount() const { return m_received; }

    void Receive(const std::string& parameter);

private:
    std::string m_lastParameter;
    int m_received = 0;
};

}  // namespace quest
