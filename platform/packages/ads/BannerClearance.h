#pragma once
// Keeps an on-screen control clear of a banner ad at the bottom edge of the screen: while such a banner shows,
// the control's RectTransform is raised by the banner's height plus `margin` (canvas units) above where the
// scene put it, and once the banner is gone it goes back. The move eases over `moveSeconds` of unscaled time,
// so a control never jumps from under a finger. Every control of a group carries one, and the group moves as
// one. The position the scene gave is taken when the component starts.
#include "platform/engine/Engine.h"

namespace ads {

class BannerClearance : public engine::Component {
public:
    float margin = 16;
    float moveSeconds = 0.25f;

    void OnStart() override;
    void OnUpdate() override;

    // Canvas units the control is raised by now.
    float raised() const { return m_Raised; }

private:
    engine::Vector2 m_Base;
    bool m_HasBase = false;
    float m_Raised = 0;
};

}  // namespace ads
