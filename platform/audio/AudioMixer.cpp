/*
 * Looks mixer parameters up by name in a plain list, where the first match wins, and can put one
 * back to its loaded value.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/engine/Engine.h"

namespace engine {

BW_RECORD(AudioMixerParameter, "AudioMixerParameter") {
    t.Setting("name", &AudioMixerParameter::name);
    t.Setting("value", &AudioMixerParameter::value);
}

BW_ASSET(AudioMixer, "AudioMixer") { t.Setting("parameters", &AudioMixer::parameters); }

// Copied before any SetFloat can change the list, as ClearFloat restores from this copy.
void AudioMixer::OnAssetLoaded() { m_defaults = parameters; }

bool AudioMixer::SetFloat(const std::string& name, float value) {
    for (auto& p : parameters)
        if (p.name == name) {
            p.value = value;
            return true;
        }
    return false;
}

// For an unknown name, value is left as the caller had it.
bool AudioMixer::GetFloat(const std::string& name, float& value) const {
    for (const auto& p : parameters)
        if (p.name == name) {
            value = p.value;
            return true;
        }
    return false;
}

bool AudioMixer::ClearFloat(const std::string& name) {
    for (const auto& d : m_defaults)
        if (d.name == name) return SetFloat(name, d.value);
    return false;
}

}  // namespace engine
