/*
 * Runs the question as a modal dialog: runSubmitPrompt loads the template and hands
 * submitPromptProcedure to runModalDialog. The answer leaves here only as a flag on
 * theApplication; nothing is sent from this code.
 */
#include "app/SubmitPrompt.h"

#include "app/Application.h"
#include "app/DialogTemplate.h"
#include "app/FrozenFrame.h"

intptr_t submitPromptProcedure(platform::Dialog* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    // Done ahead of the switch, so it happens for every message, including those ignored below.
    showFrozenFrame();
    switch (message) {
    case platform::DLG_INITDIALOG:
        platform::setDialogCaption(dialog, "Registrera / Register");
        platform::setDialogItemText(dialog, SUBMIT_PROMPT_TEXT_ID,
            "Vill du skicka din highscore till Internet?\r\n\r\n"
            "Would You like to submit your highscore to the Internet?");
        return 0;
    case platform::DLG_COMMAND:
        // wParam is compared whole, so a command with anything in its upper bits matches neither
        // button and leaves the dialog open.
        if (wParam == 1) {
            if (theApplication) theApplication->registrationRequested = true;
            platform::endDialog(dialog, 1);
        } else if (wParam == 2) {
            platform::endDialog(dialog, 2);
        }
        return 0;
    default:
        return 0;
    }
}

void runSubmitPrompt() {
    platform::DialogTemplate dialogTemplate;
    // Without its template the question is skipped and no registration is requested.
    if (!loadDialogTemplate(SUBMIT_PROMPT_ID, dialogTemplate)) return;
    platform::runModalDialog(dialogTemplate, submitPromptProcedure);
}
