// sound_warmup.cpp - plays the warm-up silence through PlaySoundA, the same
// path as the stimuli.
#include "sound_warmup.h"

#include <windows.h>
// after windows.h, which it needs
#include <mmsystem.h>

#include <vector>

#include "silent_wave.h"

namespace kelora::shell {

void WarmUpSoundOutput() {
  const std::vector<char> silence =
      MakeSilentWave(kSilenceSampleRate, kSilenceMilliseconds);
  PlaySoundA(silence.data(), nullptr, SND_MEMORY | SND_SYNC | SND_NODEFAULT);
}

}  // namespace kelora::shell
