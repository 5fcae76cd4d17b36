/*
 * Activates the splash effect on entry, first moving it when the entering object is on
 * k_SplashLayer; otherwise it appears where it last stood.
 */
#include "story/WaterSplash.h"

#include "platform/physics/Collider.h"

void WaterSplash::OnTriggerEnter(engine::Collider& other) {
    if (!SplashPar) return;
    if (other.gameObject().layer() == k_SplashLayer) SplashPar->transform().SetPosition(other.transform().position());
    SplashPar->SetActive(true);
}

BW_COMPONENT(WaterSplash, "WaterSplash") { t.Setting("SplashPar", &WaterSplash::SplashPar); }
