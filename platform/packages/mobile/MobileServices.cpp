/*
 * Keeps local notifications in one JSON file in the data folder, with no timer behind them. Each
 * live call reads the whole file, moves what has come due from pending to delivered, applies its
 * own change and writes the file back if anything changed. A delivery therefore happens at the
 * first call after its time, not at the time itself. The runtime flag is only reported; the
 * notification calls do not depend on it.
 */
#include "platform/packages/mobile/MobileServices.h"

#include <ctime>
#include <filesystem>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonInput.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/services/Application.h"
#include "platform/services/DurableFile.h"
#include "platform/services/WallClock.h"

namespace mobile {
// File-local helpers, named so that they never meet another file's in a combined build.
namespace notification_store {

bool s_RuntimeInitialized = false;

// The whole content of the file. Each operation works on its own freshly read copy, so a change
// lasts only if it is written back.
struct NotificationStore {
    int badge = 0;
    std::vector<LocalNotification> pending;
    std::vector<LocalNotification> delivered;
};

// Drops the fraction: 12.9 seconds is stored as 12, so a time read back can be up to a second
// earlier than the one scheduled.
long long ToSeconds(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

Clock::time_point FromSeconds(long long s) { return Clock::time_point(std::chrono::seconds(s)); }

// deliveryTimeLocal is not read back: NotificationFromJson takes the time from the seconds in
// deliveryTime.
nlohmann::json NotificationToJson(const LocalNotification& n) {
    return {{"title", n.title},
            {"body", n.body},
            {"userInfo", n.userInfo},
            {"badge", n.badge},
            {"deliveryTime", ToSeconds(n.deliveryTime)},
            {"deliveryTimeLocal", FormatLocalTime(n.deliveryTime)},
            {"scheduledAt", ToSeconds(n.scheduledAt)}};
}

// A missing or mistyped field throws, and ReadStore then gives up the whole store, not just this
// entry.
LocalNotification NotificationFromJson(const nlohmann::json& j) {
    LocalNotification n;
    n.title = j.at("title").get<std::string>();
    n.body = j.at("body").get<std::string>();
    n.userInfo = j.at("userInfo").get<std::map<std::string, bool>>();
    n.badge = j.at("badge").get<int>();
    n.deliveryTime = FromSeconds(j.at("deliveryTime").get<long long>());
    // The one optional field: an entry without it counts as scheduled at its delivery time.
    n.scheduledAt = FromSeconds(j.value("scheduledAt", j.at("deliveryTime").get<long long>()));
    return n;
}

// Reads the store; a missing file is an empty store, a damaged one is logged and read as empty.
NotificationStore ReadStore(const std::filesystem::path& file) {
    NotificationStore store;
    std::error_code missing;
    // With the error code, a path that cannot be checked counts as missing instead of throwing.
    if (!std::filesystem::exists(file, missing)) return store;
    try {
        // Read like every other file from outside the program: size-capped, strict, nesting-capped.
        nlohmann::json doc = engine::ParseJsonInput(engine::ReadContentFile(file));
        store.badge = doc.value("badge", 0);
        for (const auto& n : doc.value("pending", nlohmann::json::array())) store.pending.push_back(NotificationFromJson(n));
        for (const auto& n : doc.value("delivered", nlohmann::json::array()))
            store.delivered.push_back(NotificationFromJson(n));
    } catch (const std::exception& e) {
        engine::Log::Warning(engine::Str("[Notifications] ", file.string(), " is unreadable (", e.what(),
                                         "); starting with no notifications"));
        // A new store, because the one above may be partly filled when the exception comes.
        return NotificationStore{};
    }
    return store;
}

void WriteStore(const std::filesystem::path& file, const NotificationStore& store) {
    nlohmann::json doc{{"badge", store.badge}, {"pending", nlohmann::json::array()}, {"delivered", nlohmann::json::array()}};
    for (const auto& n : store.pending) doc["pending"].push_back(NotificationToJson(n));
    for (const auto& n : store.delivered) doc["delivered"].push_back(NotificationToJson(n));
    try {
        engine::DurableFile::Write(file, doc.dump(2) + "\n");
    } catch (const engine::DurableFileError& e) {
        // A failed write is logged and goes no further: the caller is not told, and the next call
        // reads whatever the file holds.
        engine::Log::Error(engine::Str("[Notifications] ", e.what()));
    }
}

// Moves the notifications whose time has come to the delivered list; true if any moved.
bool Deliver(NotificationStore& store, Clock::time_point now) {
    bool moved = false;
    for (auto it = store.pending.begin(); it != store.pending.end();) {
        if (it->deliveryTime <= now) {
            // The badge is replaced, not added to: badges 1 and 3 delivered in one pass leave 3.
            // The order of the list decides which comes last, not the delivery times.
            store.badge = it->badge;
            store.delivered.push_back(*it);
            // erase returns the entry after the removed one, so only the other branch steps
            // forward.
            it = store.pending.erase(it);
            moved = true;
        } else {
            ++it;
        }
    }
    return moved;
}

std::filesystem::path CurrentStoreFile() { return Notifications::StoreFile(engine::Application::DataFolder()); }

// Reads the live store, delivering what is due (and writing that back).
NotificationStore LiveStore() {
    auto file = CurrentStoreFile();
    NotificationStore store = ReadStore(file);
    if (Deliver(store, engine::WallClock::Now())) WriteStore(file, store);
    return store;
}

}  // namespace notification_store

using namespace notification_store;

void MobileServices::InitializeRuntime() { s_RuntimeInitialized = true; }
bool MobileServices::RuntimeInitialized() { return s_RuntimeInitialized; }
void MobileServices::ResetForTesting() { s_RuntimeInitialized = false; }

// Answers before returning, without asking anyone: the status is Authorized on every call.
void Privacy::RequestTrackingAuthorization(const std::function<void(TrackingStatus)>& completion) {
    if (completion) completion(TrackingStatus::Authorized);
}

bool Notifications::IsInitialized() { return s_RuntimeInitialized; }

std::filesystem::path Notifications::StoreFile(const std::filesystem::path& dataFolder) {
    return dataFolder / "notifications.json";
}

// LiveStore delivers first, so a notification already due moves to the delivered list and is not
// cancelled.
void Notifications::CancelAllPendingLocalNotifications() {
    NotificationStore store = LiveStore();
    if (store.pending.empty()) return;
    store.pending.clear();
    WriteStore(CurrentStoreFile(), store);
}

// Also clears what LiveStore has just delivered. The badge keeps its number.
void Notifications::ClearAllDeliveredNotifications() {
    NotificationStore store = LiveStore();
    if (store.delivered.empty()) return;
    store.delivered.clear();
    WriteStore(CurrentStoreFile(), store);
}

// Even this query can rewrite the file, since a due notification is delivered first and sets the
// badge.
int Notifications::ApplicationIconBadgeNumber() { return LiveStore().badge; }

// Due notifications are delivered before the new number is set, so their badges cannot replace it
// at the next read.
void Notifications::SetApplicationIconBadgeNumber(int badge) {
    NotificationStore store = LiveStore();
    store.badge = badge;
    WriteStore(CurrentStoreFile(), store);
}

// `at` overrides any delivery time already in the content. A past time is accepted: the entry is
// saved as pending and delivered by the next live call.
void Notifications::ScheduleLocalNotification(Clock::time_point at, LocalNotification content) {
    NotificationStore store = LiveStore();
    content.deliveryTime = at;
    content.scheduledAt = engine::WallClock::Now();
    store.pending.push_back(std::move(content));
    WriteStore(CurrentStoreFile(), store);
}

std::vector<LocalNotification> Notifications::Pending() { return LiveStore().pending; }

std::vector<LocalNotification> Notifications::Delivered() { return LiveStore().delivered; }

// Leaves out what is due in the returned copy only; that folder's file is not written.
std::vector<LocalNotification> Notifications::PendingIn(const std::filesystem::path& dataFolder) {
    NotificationStore store = ReadStore(StoreFile(dataFolder));
    Deliver(store, engine::WallClock::Now());
    return store.pending;
}

std::string FormatLocalTime(Clock::time_point time) {
    std::time_t t = Clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    // Ample: with a four-digit year the format gives 25 characters and the terminator.
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S %z", &local);
    return buf;
}

}  // namespace mobile
