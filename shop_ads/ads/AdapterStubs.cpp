/*
 * Registers three adapters that add no behaviour of their own as engine components derived from
 * AdAdapter; only the Vungle one has settings to bind.
 */
#include "shop_ads/ads/AdapterStubs.h"

namespace Adwick::Adapters {

BW_COMPONENT(AdapterIronSource, "AdapterIronSource") { t.Base<AdAdapter>(); }

BW_COMPONENT(AdapterVungle, "AdapterVungle") {
    t.Base<AdAdapter>();
    t.Setting("WindowsKey", &AdapterVungle::WindowsKey);
    t.Setting("WindowsPlacements", &AdapterVungle::WindowsPlacements);
}

BW_COMPONENT(AdapterYandexAds, "AdapterYandexAds") { t.Base<AdAdapter>(); }

}  // namespace Adwick::Adapters
