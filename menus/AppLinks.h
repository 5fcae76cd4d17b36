#pragma once
// The game's store and support addresses (AppInfo, a scene component with deployment settings) and the two
// links the main menu opens with them (Utilities): the store page to rate the game and a support mail.
#include <string>

#include "platform/engine/Engine.h"

namespace Skylane {

class AppInfo : public engine::Component {
public:
    std::string APP_NAME = "Brimwald";
    std::string APPSTORE_ID;
    std::string PLAYSTORE_LINK;
    std::string SUPPORT_EMAIL;

    // The first live AppInfo, or nullptr.
    static AppInfo* Instance();

    void OnCreate() override;
    void OnDestroy() override;

private:
    inline static engine::Ref<AppInfo> s_Instance;
};

class Utilities {
public:
    static constexpr const char* k_AppStoreReviewPrefix = "itms-apps://itunes.apple.com/app/id";

    // The store page: on iOS its review page (prefix, APPSTORE_ID, "?action=write-review"); everywhere else the
    // PLAYSTORE_LINK (the desktop build stands in for the Android phone). Nothing without an AppInfo.
    static void RateApp();
    // "mailto:" SUPPORT_EMAIL "?subject=" escaped "APP_NAME [version] Support" "&body=" (an empty body).
    static void ContactUs();
    // The address ContactUs opens.
    static std::string ContactAddress(const AppInfo& info, const std::string& version);
    // Standard URL escaping (unreserved characters kept, spaces as "+"), then every "+" as "%20".
    static std::string Escape(const std::string& text);
};

}  // namespace Skylane
