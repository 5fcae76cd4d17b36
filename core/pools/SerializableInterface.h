#pragma once
// Lets an object set in the scene editor be used through an interface: the record holds a reference to any
// engine object (SerializableInterface<>, the non-generic base), and SerializableInterface<I> hands it out as
// an I*.
//
// The referenced object must implement the marker ISerializableInterface and I; one that does not makes
// GetInterface throw InvalidOperationError. The first successful cast is cached: later changes of
// engineObjectReference are not seen. A destroyed object reads as absent (GetInterface returns nullptr).
//
// A setting of type SerializableInterface<I> needs a record registration of its own, inheriting the base's:
//   BW_RECORD(AlignmentProviderReference, "AlignmentProviderReference") {
//       t.Base<Core::Utilities::SerializableInterface<>>(); }
#include "core/collections/Errors.h"
#include "platform/engine/Engine.h"

namespace Core::Utilities {

// Empty marker every object used through a SerializableInterface implements.
class ISerializableInterface {
public:
    virtual ~ISerializableInterface() = default;
};

template <typename I = void>
class SerializableInterface;

template <>
class SerializableInterface<void> {
public:
    engine::Ref<engine::Object> engineObjectReference;

protected:
    SerializableInterface() = default;
    ~SerializableInterface() = default;
    SerializableInterface(const SerializableInterface&) = default;
    SerializableInterface& operator=(const SerializableInterface&) = default;
};

template <typename I>
class SerializableInterface : public SerializableInterface<void> {
public:
    I* GetInterface() {
        if (!m_InterfaceReference && engineObjectReference) {
            auto* marker = dynamic_cast<ISerializableInterface*>(engineObjectReference.get());
            I* typed = marker ? dynamic_cast<I*>(marker) : nullptr;
            if (!typed)
                throw InvalidOperationError(engine::Str("Specified cast is not valid: ", engineObjectReference->name(),
                                                        " does not implement the interface"));
            m_InterfaceReference = typed;
            m_InterfaceObject = engineObjectReference;
        }
        return m_InterfaceObject ? m_InterfaceReference : nullptr;
    }

private:
    I* m_InterfaceReference = nullptr;
    engine::Ref<engine::Object> m_InterfaceObject;  // guards m_InterfaceReference against a destroyed object
};

}  // namespace Core::Utilities
