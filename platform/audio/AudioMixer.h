#pragma once
// The game's audio mixer: named parameters in decibels (exposed volumes), a shared data asset
// ({"type": "AudioMixer", "parameters": [{"name": "MasterVolume", "value": 0}]}). Only parameters the asset
// declares exist; setting or getting another name fails (returns false).
#include <string>
#include <vector>

#include "platform/engine/DataAsset.h"

namespace engine {

struct AudioMixerParameter {
    std::string name;
    float value = 0.0f;  // dB
};

class AudioMixer : public DataAsset {
public:
    std::vector<AudioMixerParameter> parameters;

    bool SetFloat(const std::string& name, float value);
    bool GetFloat(const std::string& name, float& value) const;
    // Back to the value the asset declared; false for an unknown name.
    bool ClearFloat(const std::string& name);

    void OnAssetLoaded() override;

private:
    std::vector<AudioMixerParameter> m_defaults;
};

}  // namespace engine
