// The main window's procedure: mouse messages go into the MouseState,
// palette requests to the Screen, the window's destruction to quit, menu
// commands to request flags on the Application or to web pages. It never
// touches the Game and never paints; the frame loop does all drawing.
#pragma once
#include <cstdint>

// The menu command ids (COMMAND_...) are named in the resource script.
#include "resources/ResourceIds.h"

intptr_t windowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam);
void menuCommand(uint16_t id);
