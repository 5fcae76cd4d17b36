/*
 * Builds the store and support links from the registered AppInfo and hands them to the platform to
 * open. An AppInfo registers itself on creation and clears the slot on destruction; RateApp and
 * ContactUs look it up at call time and do nothing when the slot is empty.
 */
#include "menus/AppLinks.h"

#include <cctype>
#include <cstdio>

#include "platform/services/Application.h"

namespace Skylane {

AppInfo* AppInfo::Instance() { return s_Instance.get(); }

void AppInfo::OnCreate() {
    if (!s_Instance) s_Instance = engine::Ref<AppInfo>(this);
}

void AppInfo::OnDestroy() {
    // A second AppInfo never took the slot, so its destruction must leave the registered one in
    // place.
    if (s_Instance.get() == this) s_Instance.Reset();
}

std::string Utilities::Escape(const std::string& text) {
    std::string formEscaped;
    // The bytes are read as unsigned because std::isalnum is undefined for negative values, which
    // UTF-8 bytes can be in a plain char.
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            formEscaped += static_cast<char>(c);
        } else if (c == ' ') {
            formEscaped += '+';
        } else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            formEscaped += hex;
        }
    }
    // A literal plus is already "%2B" here, so each remaining "+" stands for a space: "a +b"
    // becomes "a+%2Bb", then "a%20%2Bb".
    std::string out;
    for (char c : formEscaped) out += c == '+' ? std::string("%20") : std::string(1, c);
    return out;
}

std::string Utilities::ContactAddress(const AppInfo& info, const std::string& version) {
    const std::string subject = info.APP_NAME + " [" + version + "] Support";
    return "mailto:" + info.SUPPORT_EMAIL + "?subject=" + Escape(subject) + "&body=" + Escape("");
}

void Utilities::RateApp() {
    AppInfo* info = AppInfo::Instance();
    if (!info) return;
    if (engine::Application::PlatformName() == "iOS")
        engine::Application::OpenUrl(k_AppStoreReviewPrefix + info->APPSTORE_ID + "?action=write-review");
    else
        engine::Application::OpenUrl(info->PLAYSTORE_LINK);
}

void Utilities::ContactUs() {
    if (AppInfo* info = AppInfo::Instance()) engine::Application::OpenUrl(ContactAddress(*info, BRIMWALD_VERSION));
}

BW_COMPONENT(AppInfo, "AppInfo") {
    t.Setting("APP_NAME", &AppInfo::APP_NAME);
    t.Setting("APPSTORE_ID", &AppInfo::APPSTORE_ID);
    t.Setting("PLAYSTORE_LINK", &AppInfo::PLAYSTORE_LINK);
    t.Setting("SUPPORT_EMAIL", &AppInfo::SUPPORT_EMAIL);
}

}  // namespace Skylane
