/*
 * Loads the dialog template and runs it modally. On initialisation the procedure fills in the
 * caption and text for informationPage, which is read only then, so a later change shows at the
 * next opening.
 */
#include "app/InformationDialog.h"

#include "app/Application.h"
#include "app/DialogTemplate.h"
#include "app/FrozenFrame.h"
#include "app/InformationTexts.h"
#include "app/ShellValues.h"

void informationTextColours(platform::DialogColours& colours) {
    // Black on white reads better than the greyed look of a read-only edit.
    colours.textRed = colours.textGreen = colours.textBlue = 0;
    colours.backRed = colours.backGreen = colours.backBlue = 255;
    colours.fillRed = colours.fillGreen = colours.fillBlue = 192;
}

intptr_t informationDialogProcedure(platform::Dialog* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    showFrozenFrame();
    switch (message) {
    case platform::DLG_INITDIALOG:
        platform::setDialogCaption(dialog, informationCaption(informationPage));
        platform::setDialogItemText(dialog, INFORMATION_TEXT_ID, informationText(informationPage));
        platform::setControlColours(dialog, INFORMATION_TEXT_ID, informationTextColours);
        return 0;
    case platform::DLG_COMMAND:
        // Esc (command 2) does nothing: the text is to be read, and OK says so.
        if (wParam == 1) {
            // Moves the schedule to now before play resumes. Without it, ten seconds of reading
            // would leave 250 frames of 40 ms to catch up, updated but not drawn.
            if (theApplication) theApplication->resetSchedule();
            platform::endDialog(dialog, 1);
        }
        return 0;
    default:
        return 0;
    }
}

void runInformationDialog() {
    platform::DialogTemplate dialogTemplate;
    // Without a template nothing is shown, and the main loop still clears the request, so it is
    // not tried again in each pass.
    if (!loadDialogTemplate(INFORMATION_DIALOG_ID, dialogTemplate)) return;
    platform::runModalDialog(dialogTemplate, informationDialogProcedure);
}
