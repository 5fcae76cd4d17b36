#pragma once
// Places kept for further ad networks: they override nothing, so they are never ready, show nothing, and
// their empty provider name puts them last in every waterfall.
#include "shop_ads/ads/AdAdapter.h"

namespace Adwick::Adapters {

class AdapterIronSource : public AdAdapter {};

class AdapterVungle : public AdAdapter {
public:
    // Settings of a platform this game does not run on: nothing reads them.
    std::string WindowsKey;
    ::Adwick::Adapters::Placements WindowsPlacements;
};

class AdapterYandexAds : public AdAdapter {};

}  // namespace Adwick::Adapters
