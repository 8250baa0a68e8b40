// The menu bar of the main window, drawn with ImGui in the strip above the
// play field. Popups open with the mouse, or from the keyboard: Alt (alone)
// or F10 opens the first one, the arrow keys move, Enter or Space chooses,
// Esc closes.
#pragma once
#include <SDL.h>

#include <vector>

#include "platform/Window.h"

namespace desktop {

// Draws the bar (inside an ImGui frame) at `height` ImGui units. Returns
// the command id of the item chosen in this frame, or -1.
int drawMenuBar(const std::vector<platform::MenuItem>& menu, bool enabled, float height);

// The menu's keys. True when the event was one of them and is used up.
bool handleMenuKey(const std::vector<platform::MenuItem>& menu, const SDL_Event& event);
// Whether the menu is open from the keyboard.
bool menuOpenFromKeyboard();
void closeKeyboardMenu();

} // namespace desktop
