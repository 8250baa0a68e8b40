// The menu bar of the main window, drawn with ImGui in the strip above the
// play field. Popups open with a press on their title and follow the
// pointer along the bar, or from the keyboard: Alt (alone) or F10 opens the
// first one. Whichever opened it, the arrow keys move, Enter or Space
// chooses, Esc or a press elsewhere closes.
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
// Whether a popup of the menu is open, by the mouse or the keyboard.
bool menuOpen();
void closeMenu();

} // namespace desktop
