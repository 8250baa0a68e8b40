// The asynchronous key state, by virtual-key code. The codes are the ones the
// game was written against, so its rules read exactly as they were designed.
// Their names are our own: the system headers of some platforms define the
// usual ones as macros, which would rewrite these declarations.
#pragma once
#include <cstdint>

namespace platform {

constexpr int VKEY_RETURN = 0x0D;
constexpr int VKEY_SHIFT = 0x10;
constexpr int VKEY_CONTROL = 0x11;
constexpr int VKEY_SPACE = 0x20;
constexpr int VKEY_LEFT = 0x25;
constexpr int VKEY_UP = 0x26;
constexpr int VKEY_RIGHT = 0x27;
constexpr int VKEY_DOWN = 0x28;
constexpr int VKEY_F1 = 0x70;

// Non-zero when the key is down now (bit 15 set) or was pressed since the
// previous query of the same key (bit 0 set); 0 otherwise.
int16_t asyncKeyState(int virtualKey);

} // namespace platform
