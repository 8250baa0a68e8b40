// What keeps the mixed sound from clipping. Below the knee a sample passes
// untouched, so any one of the game's sounds alone (the transmission loop
// above all) keeps its level; above it, the sum of several is bent smoothly
// towards full scale and never reaches it.
#pragma once

namespace desktop {

// Above the loudest peak of every sound of the game, after resampling.
constexpr float LIMITER_KNEE = 0.85f;

float softLimit(float sample);

} // namespace desktop
