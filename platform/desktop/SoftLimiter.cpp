#include "platform/desktop/SoftLimiter.h"

#include <cmath>

namespace desktop {

namespace {

// The largest sample below full scale that every output format keeps.
constexpr float CEILING = 32766.0f / 32768.0f;

} // namespace

float softLimit(float sample) {
    float size = std::fabs(sample);
    if (size <= LIMITER_KNEE) return sample;
    // u / (1 + u) leaves the knee at the slope 1 it arrives with, so the bend
    // itself adds no click, and approaches 1 without reaching it.
    float room = 1.0f - LIMITER_KNEE;
    float over = (size - LIMITER_KNEE) / room;
    float limited = LIMITER_KNEE + room * over / (1.0f + over);
    if (limited > CEILING) limited = CEILING;
    return std::copysign(limited, sample);
}

} // namespace desktop
