#include "engine/GuardedInt.h"

bool tamperFlag = false;

namespace {

// Any fixed reversible mix will do; it only has to make the shadow look
// unrelated to the value in memory.
constexpr uint32_t SHADOW_KEY = 0x5A3C96E1u;

int32_t shadowOf(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v) ^ SHADOW_KEY;
    return static_cast<int32_t>((u << 7) | (u >> 25));
}

} // namespace

GuardedInt::GuardedInt() { set(1); }

void GuardedInt::set(int32_t v) {
    value = v;
    shadow = shadowOf(v);
}

int32_t GuardedInt::get() {
    if (shadow != shadowOf(value)) tamperFlag = true;
    return value;
}

void GuardedInt::add(int32_t n) {
    // Wrapping arithmetic: a tampered value may be anything.
    int32_t current = get();
    set(static_cast<int32_t>(static_cast<uint32_t>(current) + static_cast<uint32_t>(n) - 1u));
}
