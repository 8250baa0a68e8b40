// Asks after a finished game with a new best score whether to send it.
// "Ja / Yes" raises the registration request, which the main loop carries
// out at once in the same pass. The frame schedule is not reset.
#pragma once
#include <cstdint>

#include "platform/Dialogs.h"
#include "resources/ResourceIds.h"

void runSubmitPrompt();
intptr_t submitPromptProcedure(platform::Dialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
