#pragma once
// The audio pieces in one include: clips, sources and the mixer.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
