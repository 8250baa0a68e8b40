// The asynchronous key state, by virtual-key code. The codes are the ones the
// game was written against, so its rules read exactly as they were designed.
#pragma once
#include <cstdint>

namespace platform {

constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_SPACE = 0x20;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_F1 = 0x70;

// Non-zero when the key is down now (bit 15 set) or was pressed since the
// previous query of the same key (bit 0 set); 0 otherwise.
int16_t asyncKeyState(int virtualKey);

} // namespace platform
