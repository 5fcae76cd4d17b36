#include "core/utilities/Star.h"

namespace Core::Utilities {

void Star::OnEnable() {
    if (RuntimeSet) RuntimeSet->Add(this);
}

void Star::OnDisable() {
    if (RuntimeSet) RuntimeSet->Remove(this);
}

// Count is watchable ("@path.Count") so a level's remaining members show in headless runs.
BW_ASSET(StarsRuntimeSet, "StarsRuntimeSet") {
    t.Property("Count", static_cast<int (StarsRuntimeSet::*)() const>(&StarsRuntimeSet::Count));
}

BW_COMPONENT(Star, "Star") { t.Setting("RuntimeSet", &Star::RuntimeSet); }

}  // namespace Core::Utilities
