// The registration dialog: takes the user name and password, sends the best
// score of the run to the platform's web server, and turns the result into
// a message or a page of the platform's web site.
#pragma once
#include <cstdint>

#include "resources/ResourceIds.h"

namespace platform {
class Dialog;
}

// Runs the dialog modally; the main loop calls it when registrationRequested.
void runRegistrationDialog();

intptr_t registrationDialogProcedure(platform::Dialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
