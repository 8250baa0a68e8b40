// Whether a modal dialog (or message box) runs its loop: presents then only
// refresh the frozen picture under it.
#pragma once

namespace desktop {

bool dialogRunning();
// Draws the frozen picture with the open dialogs over it.
void redrawDialogs();

} // namespace desktop
