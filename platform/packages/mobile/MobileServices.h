#pragma once
// The mobile-services package, as far as the game uses it: starting its runtime, the tracking-permission
// request, and local notifications. On the desktop the notification centre is a file in the data folder,
// "<data folder>/notifications.json", so reminders outlive the run and `brimwald reminders show` lists them.
// A pending notification whose time has come counts as delivered the next time the store is read: it moves to
// the delivered list and its badge number goes on the icon. Main thread.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace mobile {

using Clock = std::chrono::system_clock;

class MobileServices {
public:
    static void InitializeRuntime();
    static bool RuntimeInitialized();
    // Back to a runtime that was never started (tests).
    static void ResetForTesting();
};

enum class TrackingStatus { NotDetermined = 0, Restricted = 1, Denied = 2, Authorized = 3 };

class Privacy {
public:
    // The desktop asks nobody: the completion runs at once with Authorized.
    static void RequestTrackingAuthorization(const std::function<void(TrackingStatus)>& completion);
};

struct LocalNotification {
    std::string title;
    std::string body;
    std::map<std::string, bool> userInfo;
    int badge = 0;
    Clock::time_point deliveryTime;
    Clock::time_point scheduledAt;  // when it was scheduled (kept for the listing)
};

class Notifications {
public:
    // Whether the service is up (it starts with the runtime).
    static bool IsInitialized();
    static void CancelAllPendingLocalNotifications();
    static void ClearAllDeliveredNotifications();
    static int ApplicationIconBadgeNumber();
    static void SetApplicationIconBadgeNumber(int badge);
    // Adds a pending notification for `at` (its deliveryTime), scheduled now (WallClock).
    static void ScheduleLocalNotification(Clock::time_point at, LocalNotification content);
    static std::vector<LocalNotification> Pending();
    static std::vector<LocalNotification> Delivered();

    // The store of a data folder, read without changing it (for the command line).
    static std::vector<LocalNotification> PendingIn(const std::filesystem::path& dataFolder);
    static std::filesystem::path StoreFile(const std::filesystem::path& dataFolder);
};

// "2026-12-24 15:04:05 +0000" in local time.
std::string FormatLocalTime(Clock::time_point time);

}  // namespace mobile
