// Sound on the desktop: SDL audio with our own mixer. Every effect's
// samples are converted once, when they are loaded, to the output's rate;
// its main buffer and both duplicates play from that one copy. Without an
// output device everything is silent, and the game plays on regardless.
#pragma once

namespace desktop {

// Silences everything that plays and will play, without stopping it: the
// buffers keep time, so a loop muted and unmuted is where it would be.
void setSoundMuted(bool muted);
bool soundMuted();

} // namespace desktop
