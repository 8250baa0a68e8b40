// SDL's input in the terms the game was written against: key-state flags
// of mouse messages, virtual-key codes, and the few keys that belong to the
// window itself (scale, fullscreen, mute, close) and never reach the game.
#pragma once
#include <SDL.h>
#include <cstdint>

namespace desktop {

// The key-state flags of a mouse message from SDL's button mask and
// keyboard modifiers.
uint32_t mouseKeyFlags(uint32_t buttons, uint16_t modifiers);

// The virtual-key code of a key, 0 for keys the game has no code for.
int virtualKeyOf(SDL_Keycode key);

enum class WindowKey { NONE,
    SCALE_UP,
    SCALE_DOWN,
    FULLSCREEN,
    MUTE,
    CLOSE };

// What a key press means to the window. While a dialog is open the plain
// letter M types an M, so only F12 mutes then.
WindowKey windowKeyOf(SDL_Keycode key, uint16_t modifiers, bool dialogOpen);

} // namespace desktop
