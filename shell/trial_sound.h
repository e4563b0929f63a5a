// trial_sound.h - how a trial's sound is played: the onset tick read, then
// PlaySoundA by name, synchronously. The experiment window plays every
// trial's sound through it, and kelora-check measures the same call.
#pragma once

#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

#include <cstdint>

#include "ticks.h"

namespace kelora::shell {

// Reads the tick and hands it to take_sound, which records it as the
// sound's onset and returns the file name to play, or null for none. The
// file is then played at once with PlaySoundA(name, no module, flags 0):
// synchronous, looked up as a sound alias and then as a file in the working
// folder, the default sound when it cannot be played. Returns when the sound
// has ended. Nothing may come between the tick and the call, since every
// reaction time is counted from that tick.
template <typename TakeSound>
void PlayTrialSound(TakeSound&& take_sound) {
  const std::uint32_t tick = ReadTick();
  if (const char* sound = take_sound(tick)) {
    PlaySoundA(sound, nullptr, 0);
  }
}

}  // namespace kelora::shell
