// The headless sound device records instead of playing. Buffers keep their
// status on the virtual clock: a one-shot play lasts its samples' duration,
// a loop lasts until stopped. Every play and stop is reported as a "sound"
// event with the effect's id and the voice: "main", "first", "second", or
// "player" for the wave player, whose stop is "all".
#pragma once

namespace headless {

// --no-directsound clears it: the device cannot be opened and every effect
// falls back to the wave player.
extern bool soundDeviceAvailable;

// Another program takes the sound device: every buffer stops and reports
// lost until it is restored.
void loseSoundBuffers();

} // namespace headless
