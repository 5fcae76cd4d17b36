/*
 * Cuts a component's type name after its last dot; a dotless name stays whole.
 */
#include "shop_ads/ads/Logger.h"

namespace Adwick::Service {

std::string Logger::LogName() const {
    std::string name = TypeName();
    auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(dot + 1);
}

}  // namespace Adwick::Service
