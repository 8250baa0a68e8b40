// The window's own comforts beside the game: the "Visa / View" menu after
// the game's menus (scale, fullscreen, mute, reduced motion, the high-score
// list), the choices remembered across runs, and the list of the best
// games played on this machine. None of it reaches the game's window
// procedure; the game only tells of finished games and asks about motion.
#pragma once
#include "platform/Window.h"
#include "platform/desktop/ViewChoices.h"

namespace desktop {

// The popup appended to the game's menu bar.
platform::MenuItem viewMenu();
bool isViewCommand(int id);
// A check mark beside the item: its choice is on.
bool viewItemChecked(int id);
// Carries out a choice of the View menu. The high-score list opens at the
// next chance outside the game's frame (runWaitingViewDialog).
void runViewCommand(int id);
void runWaitingViewDialog();

// The choices of earlier runs, for the window to open with.
ViewChoices rememberedViewChoices();
// The window stands as it was opened: later changes are the player's.
void noteStartView();
// Writes the choices the player has just changed (by a key or the menu).
void rememberViewChoices();

} // namespace desktop
