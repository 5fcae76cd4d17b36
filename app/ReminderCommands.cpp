/*
 * Prints the reminders still pending in a data folder to standard output, one block each, with the
 * delay between scheduling and delivery worked out from the two stored times.
 */
#include "app/ReminderCommands.h"

#include <iostream>

#include "platform/packages/mobile/MobileServices.h"

namespace app {
namespace {

// "24 h 0 min 1 s"
std::string ReminderDelayText(std::chrono::seconds delay) {
    // The sign is taken off first, because division and remainder of a negative count would put a
    // minus on each part: -3725 gives "-1 h 2 min 5 s".
    long long s = delay.count();
    std::string sign = s < 0 ? "-" : "";
    if (s < 0) s = -s;
    return sign + std::to_string(s / 3600) + " h " + std::to_string(s / 60 % 60) + " min " + std::to_string(s % 60) + " s";
}

}  // namespace

int RunRemindersShow(const std::filesystem::path& dataFolder) {
    auto pending = mobile::Notifications::PendingIn(dataFolder);
    std::cout << "Pending reminders: " << pending.size() << "\n";
    for (const auto& n : pending) {
        // The cast drops fractions of a second, so 1.9 s shows as 1 s.
        auto delay = std::chrono::duration_cast<std::chrono::seconds>(n.deliveryTime - n.scheduledAt);
        std::cout << "  title:     " << n.title << "\n"
                  << "  body:      " << n.body << "\n"
                  << "  due:       " << mobile::FormatLocalTime(n.deliveryTime) << "\n"
                  << "  scheduled: " << mobile::FormatLocalTime(n.scheduledAt) << " (due " << ReminderDelayText(delay)
                  << " later)\n"
                  << "  badge:     " << n.badge << "\n"
                  << "  user info:";
        for (const auto& [key, value] : n.userInfo) std::cout << " " << key << "=" << (value ? "true" : "false");
        std::cout << "\n";
    }
    return 0;
}

}  // namespace app
