// Modal dialogs as HTML over the frozen last frame, built from the dialog
// templates: each control where its template puts it, in dialog units of
// the dialog font scaled with the field. The keyboard works as players know
// it: Tab walks the tab stops, Enter presses the default button, Esc sends
// cancel (id 2), Space presses the focused button. The dialog's loop waits
// on the page, so the browser stays live while the game is blocked in it.
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/Dialogs.h"
#include "platform/JsonWriter.h"
#include "platform/common/RunRecorder.h"
#include "platform/common/Utf8.h"
#include "platform/web/WebPage.h"

namespace platform {

class Dialog {
public:
    const DialogTemplate* dialogTemplate = nullptr;
    DialogProcedure procedure = nullptr;
    int handle = 0; // the page's number for it: its depth, 1 for the outermost
    bool ended = false;
    intptr_t result = 0;
};

} // namespace platform

namespace {

using platform::ControlKind;
using platform::DialogControl;

constexpr uint32_t IDLE_MS = 33;

// clang-format off
EM_JS(int, web_open_dialog, (const char* json), {
    return didavavWeb.openDialog(UTF8ToString(json));
});
EM_JS(void, web_close_dialog, (int handle), { didavavWeb.closeDialog(handle); });
EM_JS(void, web_set_dialog_caption, (int handle, const char* text), {
    didavavWeb.setDialogCaption(handle, UTF8ToString(text));
});
EM_JS(void, web_set_dialog_text, (int handle, int id, const char* text), {
    didavavWeb.setDialogText(handle, id, UTF8ToString(text));
});
EM_JS(char*, web_dialog_text, (int handle, int id), {
    var text = didavavWeb.dialogText(handle, id);
    var size = lengthBytesUTF8(text) + 1;
    var memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
});
EM_JS(void, web_set_dialog_colours, (int handle, int id, const char* text, const char* back, const char* fill), {
    didavavWeb.setDialogColours(handle, id, UTF8ToString(text), UTF8ToString(back), UTF8ToString(fill));
});
EM_JS(int, web_take_dialog_command, (int handle), { return didavavWeb.takeDialogCommand(handle); });
EM_JS(void, web_clear_dialog_commands, (), { didavavWeb.clearDialogCommands(); });
// Lets the browser draw what changed; a background tab draws nothing, so
// the wait is short whatever happens.
EM_ASYNC_JS(void, web_let_page_draw, (), {
    await new Promise(function (resolve) {
        var done = function () { if (!didavavWeb.closed) resolve(); };
        var timer = setTimeout(done, 50);
        requestAnimationFrame(function () { clearTimeout(timer); setTimeout(done, 0); });
    });
});
// clang-format on

std::string templateJson(const platform::DialogTemplate& t) {
    std::string out = "{\"caption\":" + platform::jsonString(t.caption) + ",\"width\":" + std::to_string(t.width) +
        ",\"height\":" + std::to_string(t.height) + ",\"systemMenu\":" + (t.systemMenu ? "true" : "false") + ",\"controls\":[";
    for (size_t i = 0; i < t.controls.size(); ++i) {
        const DialogControl& c = t.controls[i];
        if (i) out += ",";
        out += "{\"kind\":" + std::to_string(static_cast<int>(c.kind)) + ",\"id\":" + std::to_string(c.id) + ",\"text\":" + platform::jsonString(c.text) +
            ",\"x\":" + std::to_string(c.x) + ",\"y\":" + std::to_string(c.y) + ",\"width\":" + std::to_string(c.width) +
            ",\"height\":" + std::to_string(c.height) + ",\"style\":" + std::to_string(c.style) + "}";
    }
    return out + "]}";
}

std::string cssColour(uint8_t red, uint8_t green, uint8_t blue) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", red, green, blue);
    return text;
}

bool isReadOnlyText(const DialogControl& control) {
    return control.kind == ControlKind::EDIT && (control.style & platform::STYLE_READONLY);
}

void showColours(platform::Dialog& dialog, int controlId, platform::ControlColours chosen) {
    platform::DialogColours colours;
    // A read-only edit left alone looks like the dialog behind it.
    colours.backRed = 212, colours.backGreen = 209, colours.backBlue = 199;
    if (chosen) chosen(colours);
    web_set_dialog_colours(dialog.handle, controlId, cssColour(colours.textRed, colours.textGreen, colours.textBlue).c_str(),
        cssColour(colours.backRed, colours.backGreen, colours.backBlue).c_str(),
        cssColour(colours.fillRed, colours.fillGreen, colours.fillBlue).c_str());
}

// Every call of a dialog's procedure goes through the run's record.
intptr_t call(platform::Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::runRecorder().dialogCall(dialog.procedure, &dialog, {message, wParam, lParam, web::clockMs()});
}

intptr_t messageBoxCommand(platform::Dialog* dialog, uint32_t message, uintptr_t, intptr_t) {
    if (message == platform::DLG_COMMAND) platform::endDialog(dialog, 1);
    return 0;
}

size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace

namespace platform {

intptr_t runModalDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure) {
    RunRecorder& recorder = runRecorder();
    recorder.dialogBegins(dialogTemplate.resourceId);
    if (!procedure) return recorder.dialogEnds(-1);
    Dialog dialog;
    dialog.dialogTemplate = &dialogTemplate;
    dialog.procedure = procedure;
    dialog.handle = web_open_dialog(templateJson(dialogTemplate).c_str());
    for (const DialogControl& control : dialogTemplate.controls)
        if (isReadOnlyText(control)) showColours(dialog, control.id, nullptr);
    call(dialog, DLG_INITDIALOG, 0, 0);
    while (!dialog.ended) {
        web::pumpEvents();
        int command = web_take_dialog_command(dialog.handle);
        if (command >= 0) {
            call(dialog, DLG_COMMAND, static_cast<uintptr_t>(command), 0);
            continue;
        }
        call(dialog, DLG_IDLE, 0, 0);
        if (!dialog.ended) web::waitForEvent(IDLE_MS);
    }
    web_close_dialog(dialog.handle);
    return recorder.dialogEnds(dialog.result);
}

void endDialog(Dialog* dialog, intptr_t result) {
    if (!dialog || dialog->ended) return;
    dialog->ended = true;
    dialog->result = result;
}

void setControlColours(Dialog* dialog, int controlId, ControlColours colours) {
    if (dialog) showColours(*dialog, controlId, colours);
}

void setDialogCaption(Dialog* dialog, const std::string& text) {
    if (dialog) web_set_dialog_caption(dialog->handle, text.c_str());
}

void setDialogItemText(Dialog* dialog, int controlId, const std::string& text) {
    if (dialog) web_set_dialog_text(dialog->handle, controlId, text.c_str());
}

std::string dialogItemText(Dialog* dialog, int controlId, int maxChars) {
    if (!dialog || maxChars <= 0) return std::string();
    char* text = web_dialog_text(dialog->handle, controlId);
    std::string value = text ? text : "";
    std::free(text);
    bool secret = false;
    for (const DialogControl& control : dialog->dialogTemplate->controls)
        if (control.id == controlId) secret = (control.style & STYLE_PASSWORD) != 0;
    // What was typed goes into the record; a password only as its length.
    return utf8Prefix(runRecorder().dialogText(utf8Prefix(value, maxChars), secret), maxChars);
}

void refreshDialog(Dialog* dialog) {
    if (!dialog) return;
    web_let_page_draw();
    // Whatever was clicked meanwhile is stale once the work that asked for
    // the refresh has finished.
    web_clear_dialog_commands();
}

void messageBox(const std::string& text, const std::string& caption) {
    // A little template of our own: the text, and OK under it.
    DialogTemplate box;
    box.caption = caption;
    int textUnits = static_cast<int>(characterCount(text)) * 4;
    int lines = 1 + textUnits / 240;
    int width = std::clamp(textUnits + 4, 100, 240);
    box.width = width + 14;
    box.height = 7 + lines * 8 + 7 + 14 + 7;
    box.controls.push_back(DialogControl{ControlKind::STATIC, -1, text, 7, 7, width, lines * 8, 0});
    box.controls.push_back(DialogControl{ControlKind::DEFPUSHBUTTON, 1, "OK", (box.width - 50) / 2, 7 + lines * 8 + 7, 50, 14, STYLE_TABSTOP});
    box.systemMenu = true;
    // The box is ours, not the game's: only when it closed is recorded.
    {
        RunRecorder::Unrecorded unrecorded;
        runModalDialog(box, messageBoxCommand);
    }
    runRecorder().messageBoxShown(web::clockMs());
}

} // namespace platform
