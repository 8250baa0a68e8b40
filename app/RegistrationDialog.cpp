#include "app/RegistrationDialog.h"

#include <string>

#include "app/Application.h"
#include "app/DialogTemplate.h"
#include "app/FrozenFrame.h"
#include "app/ShellValues.h"
#include "app/WebPages.h"
#include "engine/GuardedInt.h"
#include "game/Game.h"
#include "gfx/NumberDisplay.h"
#include "online/ScoreSubmission.h"
#include "online/ServerConfig.h"
#include "online/Windows1252.h"
#include "platform/Dialogs.h"
#include "platform/Time.h"

namespace {

constexpr const char* RETRY_TEXT = "Försök igen";
constexpr const char* NOT_SENT_CAPTION = "Ej skickad / Not sent";

// The best score is used up by an attempt the server answered; the next
// attempt would send 0.
void useUpBestScore() {
    bestScore.set(storedCount(0));
    if (theApplication && theApplication->game && theApplication->game->scoreDisplay)
        theApplication->game->scoreDisplay->set(storedCount(0));
}

void fillRecord(ScoreSubmission& record) {
    record.score = bestScore.countOf();
    record.bestPlayTime = static_cast<int32_t>(bestScorePlayTime);
    record.totalPlayTime = static_cast<int32_t>(storedPlayTime + sessionPlayTime);
    record.tampered = bestScoreTamper || tamperFlag;
}

void submit(platform::Dialog* dialog) {
    ScoreSubmission& record = submissionRecord;
    record.userName = platform::dialogItemText(dialog, REGISTRATION_USER_NAME_ID, USER_NAME_MAX_CHARS);
    record.password = platform::dialogItemText(dialog, REGISTRATION_PASSWORD_ID, PASSWORD_MAX_CHARS);
    platform::sleepMs(10);
    if (record.userName.empty() || record.password.empty()) return;
    // The server reads Windows-1252: anything else would go out as question
    // marks, and different names and passwords would become the same.
    if (!fitsWindows1252(record.userName) || !fitsWindows1252(record.password)) {
        platform::messageBox("Användarnamn och lösenord får bara innehålla västeuropeiska tecken.\r\n"
                             "The user name and password may only contain Western European characters.",
            NOT_SENT_CAPTION);
        return;
    }

    fillRecord(record);
    platform::setDialogItemText(dialog, OK_BUTTON_ID, "Skickar...");
    platform::refreshDialog(dialog); // the exchange below blocks everything
    submitScore(record);
    // The program is ending: the dialogs give way, nothing more to say.
    if (record.resultCode == RESULT_CANCELLED) return;

    // Only an answer the dialog knows is a submission; without one the
    // score stays for another attempt.
    record.score = 0;
    if (record.replyArrived && isKnownReplyCode(record.resultCode)) useUpBestScore();

    bool close = false;
    if (record.versionGameId > 1) {
        openPlatformPage("version.asp?gameid=" + std::to_string(record.versionGameId));
        close = true;
    }
    switch (record.resultCode) {
    case RESULT_NO_HTTP:
        platform::setDialogItemText(dialog, OK_BUTTON_ID, RETRY_TEXT);
        openPlatformPage("dll/");
        break;
    case 2:
        platform::setDialogItemText(dialog, OK_BUTTON_ID, RETRY_TEXT);
        openPlatformPage("registrera/");
        break;
    case 3:
        platform::setDialogItemText(dialog, OK_BUTTON_ID, RETRY_TEXT);
        openPlatformPage("getpass.asp?mail=" + urlQueryValue(toWindows1252(record.userName)));
        break;
    case 0:
    case 1:
        platform::messageBox("Din poäng har registrerats / Your score has been registred", "Reg OK");
        close = true;
        break;
    default:
        // A failed exchange can be tried again; "Skickar..." would say it
        // still runs. The player learns why first.
        platform::messageBox("Poängen kunde inte skickas / The score could not be sent:\r\n" + failureReason(record), NOT_SENT_CAPTION);
        platform::setDialogItemText(dialog, OK_BUTTON_ID, RETRY_TEXT);
        break;
    }
    if (close) platform::endDialog(dialog, OK_BUTTON_ID);
}

} // namespace

intptr_t registrationDialogProcedure(platform::Dialog* dialog, uint32_t message, uintptr_t wParam, intptr_t) {
    showFrozenFrame();
    switch (message) {
    case platform::DLG_INITDIALOG:
        platform::setDialogCaption(dialog, "Registrera din poäng / Register your score (" + std::to_string(bestScore.countOf()) + ")");
        platform::setDialogItemText(dialog, REGISTRATION_USER_NAME_ID, submissionRecord.userName);
        platform::setDialogItemText(dialog, REGISTRATION_PASSWORD_ID, submissionRecord.password);
        return 0;
    case platform::DLG_COMMAND:
        if (wParam == OK_BUTTON_ID) {
            submit(dialog);
        } else if (wParam == CANCEL_BUTTON_ID) {
            if (theApplication) theApplication->resetSchedule();
            platform::endDialog(dialog, CANCEL_BUTTON_ID);
        } else if (wParam == REGISTRATION_NEW_USER_ID) {
            openPlatformPage("registrera/");
        }
        return 0;
    default:
        return 0;
    }
}

void runRegistrationDialog() {
    platform::DialogTemplate dialogTemplate;
    if (!loadDialogTemplate(REGISTRATION_DIALOG_ID, dialogTemplate)) return;
    platform::runModalDialog(dialogTemplate, registrationDialogProcedure);
}
