// The menu bar of the main window, drawn with ImGui in the strip above the
// play field: popups open with the mouse, or with Alt or F10 and the arrow
// keys, and an item is chosen with a click, Space or Enter.
#pragma once
#include <vector>

#include "platform/Window.h"

namespace desktop {

// Draws the bar (inside an ImGui frame) at `height` ImGui units. Returns
// the command id of the item chosen in this frame, or -1.
int drawMenuBar(const std::vector<platform::MenuItem>& menu, bool enabled, float height);

} // namespace desktop
