#include "platform/packages/ads/BannerClearance.h"

#include <cstdint>

#include "platform/packages/ads/AdScreen.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace ads {

namespace {
// Whether a banner shows at the bottom edge this frame, looked up once per frame for every control.
bool BottomBannerThisFrame() {
    static const engine::World* s_world = nullptr;
    static std::uint64_t s_frame = UINT64_MAX;
    static bool s_shown = false;
    const engine::World* world = &engine::World::Current();
    const std::uint64_t frame = engine::Time::frameCount();
    if (frame != s_frame || world != s_world) {
        s_world = world;
        s_frame = frame;
        s_shown = AdScreen::BannerShown(false);
    }
    return s_shown;
}
}  // namespace

void BannerClearance::OnStart() {
    if (auto* rt = GetComponent<engine::RectTransform>()) {
        m_Base = rt->anchoredPosition;
        m_HasBase = true;
    }
}

void BannerClearance::OnUpdate() {
    if (!m_HasBase) return;
    const bool banner = BottomBannerThisFrame();
    // Resting where the scene put it with no banner to clear: nothing to work out (the usual frame).
    if (!banner && m_Raised == 0) return;
    auto* rt = GetComponent<engine::RectTransform>();
    const float scale = rt ? rt->canvasScale() : 0.0f;
    if (scale <= 0) return;
    // The whole way, up above a banner or back down, takes moveSeconds.
    const float full =
        AdScreen::BannerRect(engine::Screen::width(), engine::Screen::height(), false).height / scale + margin;
    const float wanted = banner ? full : 0.0f;
    if (m_Raised == wanted) return;
    m_Raised = moveSeconds > 0
                   ? engine::Mathf::MoveTowards(m_Raised, wanted, full / moveSeconds * engine::Time::unscaledDeltaTime())
                   : wanted;
    rt->anchoredPosition = {m_Base.x, m_Base.y + m_Raised};
}

BW_COMPONENT(BannerClearance, "ads.BannerClearance") {
    t.Setting("margin", &BannerClearance::margin);
    t.Setting("moveSeconds", &BannerClearance::moveSeconds);
    t.Property("raised", &BannerClearance::raised);
}

}  // namespace ads
