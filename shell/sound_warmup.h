// sound_warmup.h - starts the platform's sound output before the first
// trial.
#pragma once

namespace kelora::shell {

// Plays a short silence synchronously, from memory. The first sound a
// process plays loads and opens the whole sound output (tens of
// milliseconds on Windows, over a second under Wine), and that time would
// otherwise fall between the first trial's onset tick and its sound. Plays
// no default sound when the output fails; the trials then meet the same
// failure as before.
void WarmUpSoundOutput();

}  // namespace kelora::shell
