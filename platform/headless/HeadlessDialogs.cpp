/*
 * Plays dialogs from scripted answers instead of a screen. runModalDialog keeps the dialog's state
 * on its stack, sends the opening message, performs the queued actions and then presses a fallback
 * button if the dialog is still open. The game's procedure reacts through the platform functions
 * at the end, which change that same state. In a replay the recorder supplies the calls instead
 * and the queued answers stay untouched. Both paths finish in `closed`.
 */
#include "platform/headless/HeadlessDialogs.h"

#include <cstdio>
#include <deque>
#include <map>

#include "platform/Dialogs.h"
#include "platform/common/RunRecorder.h"
#include "platform/common/Utf8.h"
#include "platform/headless/HeadlessClock.h"
#include "platform/headless/EventLog.h"

namespace platform {

class Dialog {
public:
    // Points at the caller's template, which has to outlive the dialog; runModalDialog returns
    // only when the dialog is done, so its reference lasts long enough.
    const DialogTemplate* dialogTemplate = nullptr;
    std::string caption;
    // Current text by control id, which starts as the template's text and is changed by SET
    // actions and by setDialogItemText.
    std::map<int, std::string> texts;
    bool ended = false;
    intptr_t result = 0;
};

} // namespace platform

namespace headless {

namespace {

// Lists waiting by template id, first in, first out: two lists queued for one template serve its
// next two live openings, and a third finds none.
std::map<int, std::deque<std::vector<DialogAction>>> answers;

const platform::DialogControl* findControl(const platform::DialogTemplate& dialogTemplate, int id) {
    for (const platform::DialogControl& control : dialogTemplate.controls)
        if (control.id == id) return &control;
    return nullptr;
}

bool isButton(const platform::DialogControl* control) {
    return control && (control->kind == platform::ControlKind::PUSHBUTTON || control->kind == platform::ControlKind::DEFPUSHBUTTON);
}

void reportOpened(const platform::Dialog& dialog) {
    auto event = startEvent("dialog");
    event.number("template", dialog.dialogTemplate->resourceId).string("caption", dialog.caption).open("texts", '{');
    for (const platform::DialogControl& control : dialog.dialogTemplate->controls) {
        // Controls with a negative id get no text in runModalDialog, and are left out here too.
        if (control.id < 0) continue;
        auto found = dialog.texts.find(control.id);
        std::string text = found == dialog.texts.end() ? std::string() : found->second;
        // A password is never shown, only how long it is.
        if (control.style & platform::STYLE_PASSWORD) text = std::string(platform::utf8Length(text), '*');
        event.string(std::to_string(control.id).c_str(), text);
    }
    // This close ends the nested "texts" object; emitEvent closes the event itself.
    emitEvent(event.close('}'));
}

// Live calls to the procedure go through the recorder, stamped with the virtual clock, so that a
// replay can repeat them. Calling the procedure directly would leave a gap in the record.
intptr_t call(platform::Dialog& dialog, platform::DialogProcedure procedure, uint32_t message, uintptr_t wParam) {
    return platform::runRecorder().dialogCall(procedure, &dialog, {message, wParam, 0, clockMs});
}

void command(platform::Dialog& dialog, platform::DialogProcedure procedure, int id) {
    call(dialog, procedure, platform::DLG_COMMAND, static_cast<uintptr_t>(id));
}

// A replay calls the procedure as the record says, and nothing else.
void replayCalls(platform::Dialog& dialog, platform::DialogProcedure procedure, int fallback) {
    // `calls` lives outside the loop because it carries the recorder's place in this dialog from
    // one call to the next.
    platform::RunRecorder& recorder = platform::runRecorder();
    platform::RunRecorder::DialogCalls calls;
    platform::RunRecorder::DialogCall next;
    while (!dialog.ended && recorder.nextDialogCall(calls, fallback, next)) {
        // Called directly rather than through `call`, since these calls come from the recorder in
        // the first place.
        procedure(&dialog, next.message, next.wParam, next.lParam);
        // Reported after the procedure has handled the opening message, as in a live run, so the
        // event shows the texts it filled in.
        if (next.message == platform::DLG_INITDIALOG) reportOpened(dialog);
    }
}

// Carries out one scripted action. An id the template lacks, or a press on something that is not a
// button, gets a line on stderr and the run goes on.
void perform(platform::Dialog& dialog, platform::DialogProcedure procedure, const DialogAction& action) {
    const platform::DialogTemplate& dialogTemplate = *dialog.dialogTemplate;
    switch (action.kind) {
    case DialogAction::SET:
        // Only the stored text changes; the procedure is not told and sees it when it next asks
        // for the item's text.
        if (findControl(dialogTemplate, action.controlId)) dialog.texts[action.controlId] = action.text;
        else std::fprintf(stderr, "didavav-headless: dialog %d has no control %d\n", dialogTemplate.resourceId, action.controlId);
        break;
    case DialogAction::PRESS:
        if (isButton(findControl(dialogTemplate, action.controlId))) command(dialog, procedure, action.controlId);
        else std::fprintf(stderr, "didavav-headless: dialog %d has no button %d\n", dialogTemplate.resourceId, action.controlId);
        break;
    case DialogAction::ESCAPE:
        // Sent whether or not the template has a button 2, unlike a PRESS, which is checked first.
        command(dialog, procedure, 2);
        break;
    case DialogAction::CLOSEBOX:
        // Without a system menu there is no close box to click.
        if (dialogTemplate.systemMenu) command(dialog, procedure, 2);
        break;
    }
}

// Reports the dialog's end; a dialog that ignored even its fallback button
// is closed here, or it would hold the run for ever.
intptr_t closed(platform::Dialog& dialog, intptr_t result) {
    if (!dialog.ended) {
        std::fprintf(stderr, "didavav-headless: dialog %d stayed open; closed\n", dialog.dialogTemplate->resourceId);
        dialog.ended = true;
        // Sets the dialog's result and the local one together, so the event and the return value
        // both say 0.
        dialog.result = result = 0;
    }
    auto event = startEvent("dialogClosed");
    emitEvent(event.number("template", dialog.dialogTemplate->resourceId).number("button", result));
    return result;
}

} // namespace

void queueDialogAnswers(int templateId, std::vector<DialogAction> actions) {
    answers[templateId].push_back(std::move(actions));
}

void clearDialogAnswers() { answers.clear(); }

} // namespace headless

namespace platform {

// Nothing is drawn here; the colours matter only on a screen.
void setControlColours(Dialog*, int, ControlColours) {}

intptr_t runModalDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure) {
    RunRecorder& recorder = runRecorder();
    recorder.dialogBegins(dialogTemplate.resourceId);
    Dialog dialog;
    dialog.dialogTemplate = &dialogTemplate;
    dialog.caption = dialogTemplate.caption;
    for (const DialogControl& control : dialogTemplate.controls)
        if (control.id >= 0) dialog.texts[control.id] = control.text;

    // The fallback is 2 only if control 2 is a push button; a text field with that id leaves it at
    // 1.
    int fallback = headless::isButton(headless::findControl(dialogTemplate, 2)) ? 2 : 1;
    if (recorder.replaying()) {
        headless::replayCalls(dialog, procedure, fallback);
        return headless::closed(dialog, recorder.dialogEnds(dialog.result));
    }

    std::vector<headless::DialogAction> actions;
    auto queued = headless::answers.find(dialogTemplate.resourceId);
    if (queued != headless::answers.end() && !queued->second.empty()) {
        // Taken off the queue before the procedure runs, so if it opens the same template again,
        // the inner dialog gets the next list and not this one.
        actions = std::move(queued->second.front());
        queued->second.pop_front();
    }

    headless::call(dialog, procedure, DLG_INITDIALOG, 0);
    headless::reportOpened(dialog);
    for (const headless::DialogAction& action : actions) {
        // An action may end the dialog, and the rest of its list is then dropped: after SET 5,
        // PRESS 1, a further PRESS 2 is not sent if the first press closed it.
        if (dialog.ended) break;
        headless::perform(dialog, procedure, action);
    }
    // Covers an empty list too, so an opening with no answers queued gets just this one press.
    if (!dialog.ended) headless::command(dialog, procedure, fallback);
    return headless::closed(dialog, recorder.dialogEnds(dialog.result));
}

void endDialog(Dialog* dialog, intptr_t result) {
    // The first result stands: a second call on an ended dialog changes nothing.
    if (!dialog || dialog->ended) return;
    dialog->ended = true;
    dialog->result = result;
}

void setDialogCaption(Dialog* dialog, const std::string& text) {
    if (dialog) dialog->caption = text;
}

void setDialogItemText(Dialog* dialog, int controlId, const std::string& text) {
    if (dialog) dialog->texts[controlId] = text;
}

std::string dialogItemText(Dialog* dialog, int controlId, int maxChars) {
    if (!dialog || maxChars <= 0) return std::string();
    auto found = dialog->texts.find(controlId);
    // An id with no stored text gives an empty string without asking the recorder.
    if (found == dialog->texts.end()) return std::string();
    const platform::DialogControl* control = headless::findControl(*dialog->dialogTemplate, controlId);
    bool secret = control && (control->style & STYLE_PASSWORD);
    // A record's text is held to the same length as a typed one.
    return utf8Prefix(runRecorder().dialogText(utf8Prefix(found->second, maxChars), secret), maxChars);
}

void refreshDialog(Dialog*) {}

void messageBox(const std::string& text, const std::string& caption) {
    auto event = headless::startEvent("messageBox");
    headless::emitEvent(event.string("caption", caption).string("text", text));
    // Nobody is there to dismiss the box, so it returns at once and the recorder only notes it
    // with the virtual time.
    runRecorder().messageBoxShown(headless::clockMs);
}

} // namespace platform
