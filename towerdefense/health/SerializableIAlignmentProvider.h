#pragma once
// A settable reference to an alignment: any data asset implementing IAlignmentProvider, written "@path".
#include "platform/engine/Engine.h"
#include "towerdefense/health/IAlignmentProvider.h"

namespace Core::Health {

class SerializableIAlignmentProvider {
public:
    engine::DataAsset* asset = nullptr;

    // The provider, or null when unset.
    IAlignmentProvider* GetInterface() const { return dynamic_cast<IAlignmentProvider*>(asset); }
};

}  // namespace Core::Health

namespace engine {
// Read from a plain "@path" (or null); an asset that is no alignment is a setting error.
template <>
struct Codec<Core::Health::SerializableIAlignmentProvider> {
    static void Read(Core::Health::SerializableIAlignmentProvider& v, const Json& j, ReadContext& ctx) {
        DataAsset* asset = nullptr;
        Codec<DataAsset*>::Read(asset, j, ctx);
        if (asset && !dynamic_cast<Core::Health::IAlignmentProvider*>(asset))
            throw SettingError("asset " + j.dump() + " is not an alignment");
        v.asset = asset;
    }
    static Json Write(const Core::Health::SerializableIAlignmentProvider& v, WriteContext& ctx) {
        return ctx.WriteAsset(v.asset);
    }
};
}  // namespace engine
