// The game's dialogs as native modal dialog boxes, built from its templates
// in memory, and the native message box.
#include <windows.h>

#include <map>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/win32/WideText.h"
#include "platform/win32/Win32Window.h"

namespace platform {

// The state of one open dialog. It lives on the stack of runModalDialog, so the pointer the game's
// procedure receives is good only until that call returns.
class Dialog {
public:
    // Null until WM_INITDIALOG arrives; the functions that touch the window check it first.
    HWND hwnd = nullptr;
    DialogProcedure procedure = nullptr;
    bool ended = false;
    std::map<int, ControlColours> colours; // controls drawn in colours of their own
    // The system paints with a brush after the colour message has returned, so brushes are kept
    // here until the box is gone.
    std::vector<HBRUSH> brushes;
};

} // namespace platform

namespace {

using platform::Dialog;

constexpr UINT_PTR IDLE_TIMER = 1;
constexpr UINT IDLE_PERIOD_MS = 100;
// Predefined window class ordinals, used in the template in place of class names.
constexpr WORD BUTTON_CLASS = 0x0080, EDIT_CLASS = 0x0081, STATIC_CLASS = 0x0082;

// Points at the locals of nested runModalDialog calls. The last entry owns the next dialog or
// message box.
std::vector<Dialog*> running; // innermost last

// An in-memory dialog template: header, caption, font, then the controls,
// each on a four-byte boundary.
class TemplateWriter {
public:
    void word(WORD value) { words.push_back(value); }
    void dword(DWORD value) {
        word(LOWORD(value));
        word(HIWORD(value));
    }
    void text(const std::string& utf8) {
        for (wchar_t c : platform::win32::widen(utf8)) word(static_cast<WORD>(c));
        word(0);
    }
    // Counts in 16-bit words, so an odd count is two bytes short of a four-byte boundary and one
    // zero word fills the gap.
    void align() {
        if (words.size() % 2) word(0);
    }
    std::vector<WORD> take() { return std::move(words); }

private:
    std::vector<WORD> words;
};

// Returns the native style and sets windowClass to match. The edit flags are looked at only for
// EDIT controls; a kind without a case leaves the caller's class as it was.
DWORD controlStyle(const platform::DialogControl& control, WORD& windowClass) {
    using namespace platform;
    DWORD style = WS_CHILD | WS_VISIBLE;
    uint32_t s = control.style;
    if (s & STYLE_TABSTOP) style |= WS_TABSTOP;
    if (s & STYLE_BORDER) style |= WS_BORDER;
    if (s & STYLE_VSCROLL) style |= WS_VSCROLL;
    switch (control.kind) {
    case ControlKind::PUSHBUTTON: windowClass = BUTTON_CLASS; return style | BS_PUSHBUTTON;
    case ControlKind::DEFPUSHBUTTON: windowClass = BUTTON_CLASS; return style | BS_DEFPUSHBUTTON;
    case ControlKind::GROUPBOX: windowClass = BUTTON_CLASS; return style | BS_GROUPBOX;
    case ControlKind::STATIC: windowClass = STATIC_CLASS; return style | SS_LEFT;
    case ControlKind::EDIT:
        windowClass = EDIT_CLASS;
        if (s & STYLE_MULTILINE) style |= ES_MULTILINE;
        if (s & STYLE_READONLY) style |= ES_READONLY;
        if (s & STYLE_AUTOHSCROLL) style |= ES_AUTOHSCROLL;
        if (s & STYLE_AUTOVSCROLL) style |= ES_AUTOVSCROLL;
        if (s & STYLE_PASSWORD) style |= ES_PASSWORD;
        return style | ES_LEFT;
    }
    return style;
}

// The system reads these fields by position alone, so their order and widths must stay exactly as
// they are.
std::vector<WORD> buildTemplate(const platform::DialogTemplate& source) {
    TemplateWriter out;
    // DS_SETFONT promises a point size and a font name right after the caption. Without the flag
    // those words would be read as the first control.
    DWORD style = DS_MODALFRAME | DS_SETFONT | WS_POPUP | WS_CAPTION | (source.systemMenu ? WS_SYSMENU : 0);
    out.dword(style);
    out.dword(0); // extended style
    out.word(static_cast<WORD>(source.controls.size()));
    out.word(0); // x, y: placed over the main window when it opens
    out.word(0);
    out.word(static_cast<WORD>(source.width));
    out.word(static_cast<WORD>(source.height));
    out.word(0); // no menu
    out.word(0); // the standard dialog class
    out.text(source.caption);
    out.word(static_cast<WORD>(source.fontPoints > 0 ? source.fontPoints : 8));
    out.text(source.fontName.empty() ? "MS Shell Dlg" : source.fontName);
    for (const platform::DialogControl& control : source.controls) {
        out.align();
        WORD windowClass = STATIC_CLASS;
        out.dword(controlStyle(control, windowClass));
        out.dword(0);
        out.word(static_cast<WORD>(control.x));
        out.word(static_cast<WORD>(control.y));
        out.word(static_cast<WORD>(control.width));
        out.word(static_cast<WORD>(control.height));
        // Controls with a negative id share 0xFFFF.
        out.word(static_cast<WORD>(control.id < 0 ? 0xFFFF : control.id));
        // This marker says that the next word is a class ordinal and not the start of a class
        // name.
        out.word(0xFFFF);
        out.word(windowClass);
        out.text(control.text);
        out.word(0); // no creation data
    }
    return out.take();
}

// Centres on the owner, or on the work area when there is none. An owner from 100 to 900 and a
// dialog 300 wide give x = 100 + (800 - 300) / 2 = 350. The result is not clamped to the screen.
void centreOverOwner(HWND dialog) {
    HWND owner = GetWindow(dialog, GW_OWNER);
    RECT mine{}, theirs{};
    GetWindowRect(dialog, &mine);
    if (!owner || !GetWindowRect(owner, &theirs)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &theirs, 0);
    int width = mine.right - mine.left, height = mine.bottom - mine.top;
    int x = theirs.left + (theirs.right - theirs.left - width) / 2;
    int y = theirs.top + (theirs.bottom - theirs.top - height) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Sets the text colours on the control's device context and returns the brush for its background.
// Zero leaves the control to the system's own colours.
INT_PTR colours(Dialog* dialog, HDC dc, HWND control) {
    auto own = dialog->colours.find(GetDlgCtrlID(control));
    if (own == dialog->colours.end() || !own->second) return 0;
    platform::DialogColours wanted;
    own->second(wanted);
    SetTextColor(dc, RGB(wanted.textRed, wanted.textGreen, wanted.textBlue));
    SetBkColor(dc, RGB(wanted.backRed, wanted.backGreen, wanted.backBlue));
    HBRUSH brush = CreateSolidBrush(RGB(wanted.fillRed, wanted.fillGreen, wanted.fillBlue));
    dialog->brushes.push_back(brush); // freed when the dialog ends
    return reinterpret_cast<INT_PTR>(brush);
}

INT_PTR CALLBACK nativeProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window carries its Dialog pointer from WM_INITDIALOG on. Messages sent earlier, such as
    // WM_SETFONT, find null here and are left to the system.
    Dialog* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(hwnd, DWLP_USER));
    if (message == WM_INITDIALOG) {
        dialog = reinterpret_cast<Dialog*>(lParam);
        dialog->hwnd = hwnd;
        // The handle and pointer are stored before the game's procedure runs, so it can already
        // set texts or end the dialog while it initialises.
        SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(dialog));
        centreOverOwner(hwnd);
        SetTimer(hwnd, IDLE_TIMER, IDLE_PERIOD_MS, nullptr);
        dialog->procedure(dialog, platform::DLG_INITDIALOG, 0, 0);
        return TRUE; // the system puts the focus on the first control
    }
    if (!dialog) return FALSE;
    switch (message) {
    case WM_COMMAND:
        // Button clicks, Enter (the default button) and Esc or the close box
        // (2); an edit's notifications are not commands.
        if (HIWORD(wParam) == BN_CLICKED) dialog->procedure(dialog, platform::DLG_COMMAND, LOWORD(wParam), 0);
        return TRUE;
    // A read-only or disabled edit asks for its colours through the static message, so both go the
    // same way. The brush is returned directly, as dialog procedures must do for colour messages.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLOREDIT: return colours(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_TIMER:
        // DialogBoxIndirectParamW runs its own message loop, and this tick lets the game's
        // procedure work about ten times a second meanwhile.
        if (wParam == IDLE_TIMER) {
            dialog->procedure(dialog, platform::DLG_IDLE, 0, 0);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY: KillTimer(hwnd, IDLE_TIMER); return FALSE;
    default: return FALSE;
    }
}

} // namespace

namespace platform {

// Blocks until the dialog ends and returns the value given to endDialog. It returns -1 without a
// procedure, the same value Windows gives when the box cannot be created.
intptr_t runModalDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure) {
    if (!procedure) return -1;
    std::vector<WORD> words = buildTemplate(dialogTemplate);
    Dialog dialog;
    dialog.procedure = procedure;
    running.push_back(&dialog);
    // The new dialog is already on the list, so its owner is the entry before it. The first dialog
    // belongs to the main window.
    HWND owner = running.size() > 1 ? running[running.size() - 2]->hwnd : win32::mainWindow();
    INT_PTR result = DialogBoxIndirectParamW(win32::programInstance(), reinterpret_cast<LPCDLGTEMPLATEW>(words.data()), owner,
        nativeProcedure, reinterpret_cast<LPARAM>(&dialog));
    running.pop_back();
    for (HBRUSH brush : dialog.brushes) DeleteObject(brush);
    return static_cast<intptr_t>(result);
}

// An empty function removes the control's own colours. The repaint makes the control ask for its
// colours again; before the window exists the entry simply waits for the first painting.
void setControlColours(Dialog* dialog, int controlId, ControlColours colours) {
    if (!dialog) return;
    if (colours) dialog->colours[controlId] = colours;
    else dialog->colours.erase(controlId);
    if (dialog->hwnd) InvalidateRect(GetDlgItem(dialog->hwnd, controlId), nullptr, TRUE);
}

// Only the first call counts. EndDialog just marks the box to close, so the game's procedure
// carries on after this and the box goes once it has returned.
void endDialog(Dialog* dialog, intptr_t result) {
    if (!dialog || dialog->ended || !dialog->hwnd) return;
    dialog->ended = true;
    EndDialog(dialog->hwnd, static_cast<INT_PTR>(result));
}

void setDialogCaption(Dialog* dialog, const std::string& text) {
    if (dialog && dialog->hwnd) SetWindowTextW(dialog->hwnd, win32::widen(text).c_str());
}

void setDialogItemText(Dialog* dialog, int controlId, const std::string& text) {
    if (dialog && dialog->hwnd) SetDlgItemTextW(dialog->hwnd, controlId, win32::widen(text).c_str());
}

std::string dialogItemText(Dialog* dialog, int controlId, int maxChars) {
    if (!dialog || !dialog->hwnd || maxChars <= 0) return std::string();
    // One place more than maxChars, for the terminator. Longer text is cut. The limit counts
    // UTF-16 units, so the UTF-8 result may hold more bytes than maxChars.
    std::vector<wchar_t> buffer(static_cast<size_t>(maxChars) + 1, L'\0');
    UINT length = GetDlgItemTextW(dialog->hwnd, controlId, buffer.data(), maxChars + 1);
    return win32::narrow(buffer.data(), static_cast<int>(length));
}

// Paints the dialog and its controls before returning, without waiting for the message loop.
void refreshDialog(Dialog* dialog) {
    if (dialog && dialog->hwnd) RedrawWindow(dialog->hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void messageBox(const std::string& text, const std::string& caption) {
    // Owning the box by the innermost dialog keeps that dialog disabled while the message is
    // shown.
    HWND owner = !running.empty() ? running.back()->hwnd : win32::mainWindow();
    MessageBoxW(owner, win32::widen(text).c_str(), win32::widen(caption).c_str(), MB_OK);
}

} // namespace platform

namespace platform::win32 {

// Also null while the innermost dialog is on the list but its window has not yet been initialised.
HWND runningDialog() { return running.empty() ? nullptr : running.back()->hwnd; }

} // namespace platform::win32
