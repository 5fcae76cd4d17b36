#pragma once
// The audio pieces in one include: clips, sources, the mixer and the buttons' click.
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ButtonClickSound.h"
