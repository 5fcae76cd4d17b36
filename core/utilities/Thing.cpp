#include "core/utilities/Thing.h"

namespace Core::Utilities {

void Thing::OnEnable() {
    if (RuntimeSet) RuntimeSet->Add(this);
}

void Thing::OnDisable() {
    if (RuntimeSet) RuntimeSet->Remove(this);
}

// Count is watchable ("@path.Count") so a level's remaining members show in headless runs.
BW_ASSET(ThingRuntimeSet, "ThingRuntimeSet") {
    t.Property("Count", static_cast<int (ThingRuntimeSet::*)() const>(&ThingRuntimeSet::Count));
}

BW_COMPONENT(Thing, "Thing") { t.Setting("RuntimeSet", &Thing::RuntimeSet); }

}  // namespace Core::Utilities
