/*
 * Translates SDL's input by plain lookups that keep no state. handleCommonEvent asks windowKeyOf
 * first; only a key answered with NONE goes on through virtualKeyOf to the key states.
 */
#include "platform/desktop/InputTranslation.h"

#include "platform/Keyboard.h"
#include "platform/Window.h"

namespace desktop {

uint32_t mouseKeyFlags(uint32_t buttons, uint16_t modifiers) {
    uint32_t flags = 0;
    if (buttons & SDL_BUTTON_LMASK) flags |= platform::KEYFLAG_LBUTTON;
    if (buttons & SDL_BUTTON_RMASK) flags |= platform::KEYFLAG_RBUTTON;
    if (buttons & SDL_BUTTON_MMASK) flags |= platform::KEYFLAG_MBUTTON;
    if (modifiers & KMOD_SHIFT) flags |= platform::KEYFLAG_SHIFT;
    if (modifiers & KMOD_CTRL) flags |= platform::KEYFLAG_CONTROL;
    return flags;
}

int virtualKeyOf(SDL_Keycode key) {
    // SDL's letter codes are those of the small letters, virtual keys those of the capitals:
    // SDLK_c is 2 past SDLK_a and gives 'A' + 2, 'C'.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return platform::VKEY_F1 + (key - SDLK_F1);
    switch (key) {
    case SDLK_BACKSPACE: return 0x08;
    case SDLK_TAB: return 0x09;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return platform::VKEY_RETURN;
    // Left and right share one code, so the key state cannot tell them apart.
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return platform::VKEY_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return platform::VKEY_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT: return 0x12;
    case SDLK_ESCAPE: return 0x1B;
    case SDLK_SPACE: return platform::VKEY_SPACE;
    case SDLK_LEFT: return platform::VKEY_LEFT;
    case SDLK_UP: return platform::VKEY_UP;
    case SDLK_RIGHT: return platform::VKEY_RIGHT;
    case SDLK_DOWN: return platform::VKEY_DOWN;
    default: return 0;
    }
}

WindowKey windowKeyOf(SDL_Keycode key, uint16_t modifiers, bool dialogOpen) {
    bool alt = modifiers & KMOD_ALT, ctrl = modifiers & KMOD_CTRL;
    if (alt && key == SDLK_F4) return WindowKey::CLOSE;
    // Return counts only with Alt; alone it gives NONE and stays an ordinary key.
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) return WindowKey::FULLSCREEN;
    // The equals key counts as plus because many layouts have plus on it with Shift, and SDL
    // reports the key without its Shift.
    if (key == SDLK_F6 || (ctrl && (key == SDLK_PLUS || key == SDLK_EQUALS || key == SDLK_KP_PLUS))) return WindowKey::SCALE_UP;
    if (key == SDLK_F5 || (ctrl && (key == SDLK_MINUS || key == SDLK_KP_MINUS))) return WindowKey::SCALE_DOWN;
    // Shift is not tested, so Shift+M mutes as well.
    if (key == SDLK_F12 || (!dialogOpen && key == SDLK_m && !alt && !ctrl)) return WindowKey::MUTE;
    return WindowKey::NONE;
}

} // namespace desktop
