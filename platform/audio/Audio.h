#pragma once
// The audio pieces in one include: clips, sources, the mixer, sounds playing out, placement in the world and
// the buttons' click.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioPlayout.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ButtonClickSound.h"
#include "platform/audio/SpatialSound.h"
