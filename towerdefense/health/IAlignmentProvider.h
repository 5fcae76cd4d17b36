#pragma once
// Who may harm whom: an alignment answers whether damage from it may hurt another alignment.
#include "core/pools/SerializableInterface.h"

namespace Core::Health {

class IAlignmentProvider : public virtual Core::Utilities::ISerializableInterface {
public:
    // `other` may be null: a target without an alignment can be harmed by everything.
    virtual bool CanHarm(const IAlignmentProvider* other) const = 0;
    // Makes ready what answering needs (assets it names), so the battle's first answers allocate nothing.
    virtual void Prepare() const {}
};

}  // namespace Core::Health
