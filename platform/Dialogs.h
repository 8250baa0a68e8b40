// Modal dialogs built from dialog templates, and the message box. The game
// parses its dialog resources into DialogTemplate; the platform shows the
// dialog over the frozen last frame and runs it modally, calling the
// dialog procedure with the messages below.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

enum : uint32_t {
    DLG_INITDIALOG = 0x0110, // before the dialog is first shown
    DLG_COMMAND = 0x0111,    // a button (id in wParam), Enter (the focused button's id, else the default's), Esc or the close box (2)
    DLG_IDLE = 0x0121,       // the modal loop runs: sent after the dialog was drawn again with nothing else to report
};

enum class ControlKind : uint8_t { PUSHBUTTON,
    DEFPUSHBUTTON,
    EDIT,
    GROUPBOX,
    STATIC };

enum : uint32_t {
    STYLE_TABSTOP = 0x0001,
    STYLE_BORDER = 0x0002,
    STYLE_MULTILINE = 0x0004,
    STYLE_READONLY = 0x0008,
    STYLE_VSCROLL = 0x0010,
    STYLE_AUTOHSCROLL = 0x0020,
    STYLE_AUTOVSCROLL = 0x0040,
    STYLE_PASSWORD = 0x0080,
};

struct DialogControl {
    ControlKind kind = ControlKind::STATIC;
    int id = -1;                             // -1 for controls without an id
    std::string text;                        // UTF-8
    int x = 0, y = 0, width = 0, height = 0; // dialog units
    uint32_t style = 0;
};

struct DialogTemplate {
    int resourceId = 0;
    std::string caption;       // UTF-8
    int width = 0, height = 0; // dialog units
    bool systemMenu = false;   // has a close box
    std::string fontName;
    int fontPoints = 8;
    std::vector<DialogControl> controls;
};

struct DialogColours {
    uint8_t textRed = 0, textGreen = 0, textBlue = 0;
    uint8_t backRed = 255, backGreen = 255, backBlue = 255; // behind the text
    uint8_t fillRed = 192, fillGreen = 192, fillBlue = 192; // the rest of the control
};

class Dialog; // the running dialog, owned by the platform

// Returns 0 for the default handling.
using DialogProcedure = intptr_t (*)(Dialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Fills the colours a read-only edit is drawn in.
using ControlColours = void (*)(DialogColours& colours);
// Gives one read-only edit colours of its own instead of the dialog's look;
// null gives it back the dialog's look. Usually set on DLG_INITDIALOG.
void setControlColours(Dialog* dialog, int controlId, ControlColours colours);

// Runs the dialog modally until the procedure calls endDialog; returns the
// value given to endDialog.
intptr_t runModalDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure);

void endDialog(Dialog* dialog, intptr_t result);
void setDialogCaption(Dialog* dialog, const std::string& text);
void setDialogItemText(Dialog* dialog, int controlId, const std::string& text);
// The text of an edit or button, at most maxChars characters.
std::string dialogItemText(Dialog* dialog, int controlId, int maxChars);
// Shows at once what changed (a button text set while the procedure blocks).
void refreshDialog(Dialog* dialog);

// A message box with an OK button, modal, owned by the dialog if one runs.
void messageBox(const std::string& text, const std::string& caption);

} // namespace platform
