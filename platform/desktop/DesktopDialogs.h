// Whether a modal dialog (or message box) runs its loop: presents then only
// refresh the frozen picture under it.
#pragma once

namespace desktop {

bool dialogRunning();
// Draws the open dialogs over the frozen picture again, while the innermost
// one is busy (the window was uncovered or resized meanwhile).
void redrawDialogs();

} // namespace desktop
