// The registration dialog: takes the user name and password, sends the best
// score of the run to the platform's web server, and turns the result into
// a message or a page of the platform's web site.
#pragma once
#include <cstdint>

namespace platform {
class Dialog;
}

constexpr int REGISTRATION_DIALOG_ID = 131;
constexpr int REGISTRATION_USER_NAME_ID = 1003;
constexpr int REGISTRATION_PASSWORD_ID = 1004;
constexpr int REGISTRATION_NEW_USER_ID = 3;

// Runs the dialog modally; the main loop calls it when registrationRequested.
void runRegistrationDialog();

intptr_t registrationDialogProcedure(platform::Dialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
