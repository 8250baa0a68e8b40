/*
 * Checks the translation of SDL input into what the game and its window understand: mouse state
 * into key flags, SDL keys into virtual key codes, and some keys into actions of the window
 * itself. Each test walks a table of cases through one function that gets its whole input as
 * arguments, so no window or event queue is needed.
 */
#include <gtest/gtest.h>

#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "platform/desktop/InputTranslation.h"

using namespace desktop;
using namespace platform;

// The game sets a button from a move only when the flags are that button
// alone, so modifiers and the other buttons must show up exactly.
TEST(InputTranslation, MouseFlagsCarryButtonsAndModifiers) {
    // The flags are compared whole, so an extra bit fails a case as surely as a missing one. Left
    // and right Shift or Ctrl give the same flag.
    struct Case {
        uint32_t buttons;
        uint16_t modifiers;
        uint32_t flags;
    } cases[] = {
        {0, KMOD_NONE, 0},
        {SDL_BUTTON_LMASK, KMOD_NONE, KEYFLAG_LBUTTON},
        {SDL_BUTTON_LMASK, KMOD_LSHIFT, KEYFLAG_LBUTTON | KEYFLAG_SHIFT},
        {SDL_BUTTON_LMASK, KMOD_RCTRL, KEYFLAG_LBUTTON | KEYFLAG_CONTROL},
        {SDL_BUTTON_LMASK | SDL_BUTTON_RMASK, KMOD_NONE, KEYFLAG_LBUTTON | KEYFLAG_RBUTTON},
        {SDL_BUTTON_RMASK, KMOD_NUM, KEYFLAG_RBUTTON},  // Num Lock is no modifier here
        {SDL_BUTTON_MMASK, KMOD_LALT, KEYFLAG_MBUTTON}, // nor is Alt
    };
    for (const Case& c : cases) EXPECT_EQ(mouseKeyFlags(c.buttons, c.modifiers), c.flags) << c.buttons << "/" << c.modifiers;
}

TEST(InputTranslation, GameKeysKeepTheirVirtualKeyCodes) {
    // SDL names a letter key by its small letter, while the virtual key code is the capital:
    // SDLK_a must give 65, not 97. The function keys are numbered in a row, so F12 is F1 + 11. A
    // key with no code here gives 0.
    struct Case {
        SDL_Keycode key;
        int code;
    } cases[] = {
        {SDLK_F1, VKEY_F1},
        {SDLK_RETURN, VKEY_RETURN},
        {SDLK_SPACE, VKEY_SPACE},
        {SDLK_LEFT, VKEY_LEFT},
        {SDLK_UP, VKEY_UP},
        {SDLK_RIGHT, VKEY_RIGHT},
        {SDLK_DOWN, VKEY_DOWN},
        {SDLK_RSHIFT, VKEY_SHIFT},
        {SDLK_LCTRL, VKEY_CONTROL},
        {SDLK_a, 'A'},
        {SDLK_7, '7'},
        {SDLK_F12, VKEY_F1 + 11},
        {SDLK_PRINTSCREEN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(virtualKeyOf(c.key), c.code) << SDL_GetKeyName(c.key);
}

TEST(InputTranslation, WindowKeysAreTakenOnlyWhereMeant) {
    // The dialog flag matters for a plain M, which is text while a dialog is open, but not for F12
    // or Alt+Enter, which act there too.
    struct Case {
        SDL_Keycode key;
        uint16_t modifiers;
        bool dialog;
        WindowKey action;
    } cases[] = {
        {SDLK_F4, KMOD_LALT, false, WindowKey::CLOSE},
        {SDLK_F4, KMOD_NONE, false, WindowKey::NONE},
        {SDLK_F11, KMOD_NONE, false, WindowKey::FULLSCREEN},
        {SDLK_RETURN, KMOD_RALT, true, WindowKey::FULLSCREEN},
        {SDLK_RETURN, KMOD_NONE, false, WindowKey::NONE}, // Enter belongs to menus and dialogs
        {SDLK_F6, KMOD_NONE, false, WindowKey::SCALE_UP},
        {SDLK_EQUALS, KMOD_LCTRL, false, WindowKey::SCALE_UP},
        {SDLK_MINUS, KMOD_LCTRL, false, WindowKey::SCALE_DOWN},
        {SDLK_m, KMOD_NONE, false, WindowKey::MUTE},
        {SDLK_m, KMOD_NONE, true, WindowKey::NONE}, // an M typed into an edit
        {SDLK_m, KMOD_LCTRL, false, WindowKey::NONE},
        {SDLK_F12, KMOD_NONE, true, WindowKey::MUTE},
        {SDLK_F1, KMOD_NONE, false, WindowKey::NONE}, // the game's new-game key
    };
    for (const Case& c : cases)
        EXPECT_EQ(windowKeyOf(c.key, c.modifiers, c.dialog), c.action) << SDL_GetKeyName(c.key) << " " << c.modifiers;
}
