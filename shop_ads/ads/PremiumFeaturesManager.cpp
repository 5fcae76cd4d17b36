/*
 * Sets up mobile services and replaces the pending play reminder each time a copy of the component
 * is created. OnCreate settles which copy is the singleton, then clears the old notifications
 * before ScheduleLocalNotification adds the new one, because cancelling afterwards would remove it
 * too. OnDestroy lets go of the singleton only for the copy that holds it.
 */
#include "shop_ads/ads/PremiumFeaturesManager.h"

#include "platform/packages/mobile/MobileServices.h"
#include "platform/services/WallClock.h"

namespace Adwick {

void PremiumFeaturesManager::OnCreate() {
    engine::World& world = engine::World::Current();
    if (s_Instance && s_Instance.get() != this) {
        // Destroy has to leave this copy usable until the function returns, since the steps below
        // still run on it.
        world.Destroy(&gameObject());
    } else {
        s_Instance = engine::Ref<PremiumFeaturesManager>(this);
        world.DontDestroyOnLoad(gameObject());
    }
    // Every copy goes on, so each opening of a scene that holds one pushes the reminder back.
    if (enablePremiumFeatures) mobile::MobileServices::InitializeRuntime();
    mobile::Privacy::RequestTrackingAuthorization([](mobile::TrackingStatus) {});
    mobile::Notifications::CancelAllPendingLocalNotifications();
    mobile::Notifications::ClearAllDeliveredNotifications();
    ScheduleLocalNotification();
}

void PremiumFeaturesManager::OnDestroy() {
    if (s_Instance.get() == this) s_Instance.Reset();
}

bool PremiumFeaturesManager::InitCheck() const { return mobile::Notifications::IsInitialized(); }

void PremiumFeaturesManager::ScheduleLocalNotification() {
    if (!InitCheck()) return;
    mobile::LocalNotification content;
    content.title = "Brimwald";
    content.body = "Time to play game!";
    content.userInfo = {{"newUpdate", true}};
    // OnCreate clears delivered notifications, not this number: an icon showing 2 gives a reminder
    // with badge 3.
    content.badge = mobile::Notifications::ApplicationIconBadgeNumber() + 1;
    using namespace std::chrono_literals;
    mobile::Notifications::ScheduleLocalNotification(engine::WallClock::Now() + 24h + 0min + 1s, std::move(content));
}

BW_COMPONENT(PremiumFeaturesManager, "PremiumFeaturesManager") {
    t.Setting("enablePremiumFeatures", &PremiumFeaturesManager::enablePremiumFeatures);
    t.Property("InitCheck", &PremiumFeaturesManager::InitCheck);
    t.Method("ScheduleLocalNotification", &PremiumFeaturesManager::ScheduleLocalNotification);
}

}  // namespace Adwick
