#include "platform/headless/HeadlessDialogs.h"

#include <cstdio>
#include <deque>
#include <map>

#include "platform/Dialogs.h"
#include "platform/common/Utf8.h"
#include "platform/headless/EventLog.h"

namespace platform {

class Dialog {
public:
    const DialogTemplate* dialogTemplate = nullptr;
    std::string caption;
    std::map<int, std::string> texts;
    bool ended = false;
    intptr_t result = 0;
};

} // namespace platform

namespace headless {

namespace {

std::map<int, std::deque<std::vector<DialogAction>>> answers;

// How many characters (not bytes) a UTF-8 text has.
size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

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
        if (control.id < 0) continue;
        auto found = dialog.texts.find(control.id);
        std::string text = found == dialog.texts.end() ? std::string() : found->second;
        // A password is never shown, only how long it is.
        if (control.style & platform::STYLE_PASSWORD) text = std::string(characterCount(text), '*');
        event.string(std::to_string(control.id).c_str(), text);
    }
    emitEvent(event.close('}'));
}

void command(platform::Dialog& dialog, platform::DialogProcedure procedure, int id) {
    procedure(&dialog, platform::DLG_COMMAND, static_cast<uintptr_t>(id), 0);
}

void perform(platform::Dialog& dialog, platform::DialogProcedure procedure, const DialogAction& action) {
    const platform::DialogTemplate& dialogTemplate = *dialog.dialogTemplate;
    switch (action.kind) {
    case DialogAction::SET:
        if (findControl(dialogTemplate, action.controlId)) dialog.texts[action.controlId] = action.text;
        else std::fprintf(stderr, "didavav-headless: dialog %d has no control %d\n", dialogTemplate.resourceId, action.controlId);
        break;
    case DialogAction::PRESS:
        if (isButton(findControl(dialogTemplate, action.controlId))) command(dialog, procedure, action.controlId);
        else std::fprintf(stderr, "didavav-headless: dialog %d has no button %d\n", dialogTemplate.resourceId, action.controlId);
        break;
    case DialogAction::ESCAPE:
        command(dialog, procedure, 2);
        break;
    case DialogAction::CLOSEBOX:
        // Without a system menu there is no close box to click.
        if (dialogTemplate.systemMenu) command(dialog, procedure, 2);
        break;
    }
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
    Dialog dialog;
    dialog.dialogTemplate = &dialogTemplate;
    dialog.caption = dialogTemplate.caption;
    for (const DialogControl& control : dialogTemplate.controls)
        if (control.id >= 0) dialog.texts[control.id] = control.text;

    std::vector<headless::DialogAction> actions;
    auto queued = headless::answers.find(dialogTemplate.resourceId);
    if (queued != headless::answers.end() && !queued->second.empty()) {
        actions = std::move(queued->second.front());
        queued->second.pop_front();
    }

    procedure(&dialog, DLG_INITDIALOG, 0, 0);
    headless::reportOpened(dialog);
    for (const headless::DialogAction& action : actions) {
        if (dialog.ended) break;
        headless::perform(dialog, procedure, action);
    }
    if (!dialog.ended) {
        int fallback = headless::isButton(headless::findControl(dialogTemplate, 2)) ? 2 : 1;
        headless::command(dialog, procedure, fallback);
    }
    if (!dialog.ended) {
        // A dialog that ignores even its fallback button would hold the
        // run for ever; the script cannot answer it any more.
        std::fprintf(stderr, "didavav-headless: dialog %d stayed open; closed\n", dialogTemplate.resourceId);
        dialog.ended = true;
        dialog.result = 0;
    }
    auto event = headless::startEvent("dialogClosed");
    headless::emitEvent(event.number("template", dialogTemplate.resourceId).number("button", dialog.result));
    return dialog.result;
}

void endDialog(Dialog* dialog, intptr_t result) {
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
    if (found == dialog->texts.end()) return std::string();
    const std::string& text = found->second;
    return utf8Prefix(text, maxChars);
}

void refreshDialog(Dialog*) {}

void messageBox(const std::string& text, const std::string& caption) {
    auto event = headless::startEvent("messageBox");
    headless::emitEvent(event.string("caption", caption).string("text", text));
}

} // namespace platform
