#pragma once
// Starts the mobile-services package and keeps exactly one reminder to come back and play scheduled a day
// ahead: every time a copy of this component is created (the first survives scene loads, later copies remove
// themselves but still reschedule), pending reminders are cancelled, delivered ones cleared, and a new one is
// scheduled for now + 24 h 0 min 1 s with the icon's badge number + 1. Main thread.
#include "platform/engine/Engine.h"

namespace Adwick {

class PremiumFeaturesManager : public engine::Component {
public:
    static PremiumFeaturesManager* Instance() { return s_Instance.get(); }

    // Settings.
    bool enablePremiumFeatures = true;  // start the mobile-services runtime when created

    // Schedules the reminder if the notification service is up.
    void ScheduleLocalNotification();
    bool InitCheck() const;

    void OnCreate() override;
    void OnDestroy() override;

private:
    inline static engine::Ref<PremiumFeaturesManager> s_Instance;
};

}  // namespace Adwick
