// Modal dialogs drawn with ImGui over the frozen last frame. Each control
// sits where its template puts it, in dialog units of the font in use. The
// dialog keeps the keyboard the way the game's players know it: Tab moves
// between tab stops, Enter presses the focused button (the default one
// while the focus is elsewhere), Esc sends cancel (id 2), Space presses the
// focused button. The thick default frame sits on the button Enter presses.
#include "platform/desktop/DesktopDialogs.h"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/Dialogs.h"
#include "platform/common/RunRecorder.h"
#include "platform/common/Utf8.h"
#include "platform/desktop/DesktopVideo.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/DesktopTime.h"
#include "platform/desktop/ReplayPace.h"

namespace platform {

class Dialog {
public:
    const DialogTemplate* dialogTemplate = nullptr;
    DialogProcedure procedure = nullptr;
    std::string caption;
    std::vector<std::string> texts;      // one per control
    std::vector<ControlColours> colours; // one per control; null: the dialog's look
    int focus = -1;                      // index of the focused control
    bool focusMoved = true;              // give ImGui's keyboard focus to it
    float scrollLines = 0;               // keyboard scrolling of a focused text
    std::vector<int> commands;           // buttons pressed in the last frame
    bool ended = false;
    intptr_t result = 0;
    int serial = 0; // keeps ImGui ids apart when dialogs nest
};

} // namespace platform

namespace desktop {

namespace {

using platform::ControlKind;
using platform::Dialog;
using platform::DialogControl;

std::vector<Dialog*> stack; // open dialogs, the innermost last
int serials = 0;

// Every call of a dialog's procedure goes through the door's record.
intptr_t call(Dialog& dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    return platform::runRecorder().dialogCall(dialog.procedure, &dialog, {message, wParam, lParam, gameClockMs()});
}

bool isButton(const DialogControl& control) {
    return control.kind == ControlKind::PUSHBUTTON || control.kind == ControlKind::DEFPUSHBUTTON;
}

bool isReadOnlyText(const DialogControl& control) {
    return control.kind == ControlKind::EDIT && (control.style & platform::STYLE_READONLY);
}

bool takesFocus(const DialogControl& control) {
    return (control.style & platform::STYLE_TABSTOP) && control.kind != ControlKind::GROUPBOX && control.kind != ControlKind::STATIC;
}

int defaultButtonId(const Dialog& dialog) {
    for (const DialogControl& control : dialog.dialogTemplate->controls)
        if (control.kind == ControlKind::DEFPUSHBUTTON) return control.id;
    return 1; // IDOK, as the system does for a dialog without one
}

// The button Enter presses: the focused one, else the template's default.
int enterButtonId(const Dialog& dialog) {
    if (dialog.focus >= 0) {
        const DialogControl& focused = dialog.dialogTemplate->controls[size_t(dialog.focus)];
        if (isButton(focused)) return focused.id;
    }
    return defaultButtonId(dialog);
}

int indexOf(const Dialog& dialog, int controlId) {
    const auto& controls = dialog.dialogTemplate->controls;
    for (size_t i = 0; i < controls.size(); ++i)
        if (controls[i].id == controlId) return int(i);
    return -1;
}

void moveFocus(Dialog& dialog, int direction) {
    const auto& controls = dialog.dialogTemplate->controls;
    int count = int(controls.size());
    for (int step = 1; step <= count; ++step) {
        int next = ((dialog.focus < 0 ? (direction > 0 ? -1 : 0) : dialog.focus) + direction * step + count * 2) % count;
        if (takesFocus(controls[size_t(next)])) {
            dialog.focus = next;
            dialog.focusMoved = true;
            return;
        }
    }
}

ImU32 colourOf(uint8_t red, uint8_t green, uint8_t blue) { return IM_COL32(red, green, blue, 255); }

ImVec2 unitsToPoints(int x, int y, float top) { return ImVec2(x * dialogUnitX(), top + y * dialogUnitY()); }

void drawFocusRing(float inset) {
    ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddRect(ImVec2(min.x + inset, min.y + inset), ImVec2(max.x - inset, max.y - inset),
        IM_COL32(0, 0, 0, 160), 0.0f, 0, 1.0f);
}

void drawButton(Dialog& dialog, size_t index, const DialogControl& control, ImVec2 size) {
    float pixel = fieldPixel();
    bool isDefault = control.id == enterButtonId(dialog);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, (isDefault ? 2.0f : 1.0f) * pixel);
    ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(0, 0, 0, isDefault ? 255 : 140));
    std::string label = dialog.texts[index] + "##" + std::to_string(index);
    if (ImGui::Button(label.c_str(), size)) {
        dialog.commands.push_back(control.id);
        if (takesFocus(control)) dialog.focus = int(index);
    }
    ImGui::PopStyleColor();
    ImGui::PopStyleVar();
    if (dialog.focus == int(index)) drawFocusRing(3.0f * pixel);
}

void drawLineEdit(Dialog& dialog, size_t index, const DialogControl& control, ImVec2 size) {
    float padding = std::max(0.0f, (size.y - ImGui::GetFontSize()) * 0.5f);
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2.0f * fieldPixel(), padding));
    ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, (control.style & platform::STYLE_BORDER) ? fieldPixel() : 0.0f);
    ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(0, 0, 0, 200));
    ImGui::SetNextItemWidth(size.x);
    if (dialog.focus == int(index) && dialog.focusMoved) ImGui::SetKeyboardFocusHere();
    ImGuiInputTextFlags flags = (control.style & platform::STYLE_PASSWORD) ? ImGuiInputTextFlags_Password : 0;
    if (control.style & platform::STYLE_READONLY) flags |= ImGuiInputTextFlags_ReadOnly;
    std::string label = "##" + std::to_string(index);
    ImGui::InputText(label.c_str(), &dialog.texts[index], flags);
    if (ImGui::IsItemActivated()) dialog.focus = int(index);
    ImGui::PopStyleColor();
    ImGui::PopStyleVar(2);
}

// A multi-line text: wrapped at the control's width like the system's edit,
// scrolled with the wheel, the scroll bar, or the keys while it has the focus.
void drawTextBox(Dialog& dialog, size_t index, const DialogControl& control, ImVec2 size) {
    platform::DialogColours colours;
    // A read-only edit left alone looks like the dialog behind it.
    colours.backRed = 212, colours.backGreen = 208, colours.backBlue = 200;
    if (dialog.colours[index]) dialog.colours[index](colours);
    float pixel = fieldPixel();
    ImGui::PushStyleColor(ImGuiCol_ChildBg, colourOf(colours.backRed, colours.backGreen, colours.backBlue));
    ImGui::PushStyleColor(ImGuiCol_Text, colourOf(colours.textRed, colours.textGreen, colours.textBlue));
    ImGui::PushStyleColor(ImGuiCol_Border, IM_COL32(0, 0, 0, 200));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(2.0f * pixel, 1.0f * pixel));
    ImGui::PushStyleVar(ImGuiStyleVar_ChildBorderSize, pixel);
    ImGuiWindowFlags flags = (control.style & platform::STYLE_VSCROLL) ? ImGuiWindowFlags_AlwaysVerticalScrollbar : ImGuiWindowFlags_NoScrollbar;
    std::string label = "##text" + std::to_string(index);
    ImGui::BeginChild(label.c_str(), size, true, flags | ImGuiWindowFlags_AlwaysUseWindowPadding);
    if (dialog.focus == int(index) && dialog.scrollLines != 0) {
        ImGui::SetScrollY(ImGui::GetScrollY() + dialog.scrollLines * ImGui::GetTextLineHeight());
        dialog.scrollLines = 0;
    }
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(dialog.texts[index].c_str());
    ImGui::PopTextWrapPos();
    if (ImGui::IsWindowHovered() && ImGui::IsMouseClicked(0) && takesFocus(control)) dialog.focus = int(index);
    ImGui::EndChild();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor(3);
    if (dialog.focus == int(index)) drawFocusRing(pixel);
}

void drawGroupBox(const std::string& text, ImVec2 position, ImVec2 size) {
    ImDrawList* draw = ImGui::GetWindowDrawList();
    ImVec2 origin = ImGui::GetWindowPos();
    float half = ImGui::GetFontSize() * 0.5f;
    ImVec2 min(origin.x + position.x, origin.y + position.y + half);
    ImVec2 max(origin.x + position.x + size.x, origin.y + position.y + size.y);
    draw->AddRect(min, max, IM_COL32(128, 128, 128, 255), 0.0f, 0, fieldPixel());
    ImVec2 label(min.x + 3.0f * dialogUnitX(), origin.y + position.y);
    ImVec2 extent = ImGui::CalcTextSize(text.c_str());
    draw->AddRectFilled(ImVec2(label.x - 1, label.y), ImVec2(label.x + extent.x + 1, label.y + extent.y),
        ImGui::GetColorU32(ImGuiCol_WindowBg));
    draw->AddText(label, ImGui::GetColorU32(ImGuiCol_Text), text.c_str());
}

void drawDialog(Dialog& dialog, bool active) {
    const platform::DialogTemplate& dialogTemplate = *dialog.dialogTemplate;
    float title = ImGui::GetFrameHeight();
    ImVec2 size(dialogTemplate.width * dialogUnitX(), dialogTemplate.height * dialogUnitY() + title);
    ImVec2 position(std::max(0.0f, centreX() - size.x * 0.5f), std::max(0.0f, centreY() - size.y * 0.5f));
    ImGui::SetNextWindowPos(position, ImGuiCond_Always);
    ImGui::SetNextWindowSize(size, ImGuiCond_Always);
    if (active) ImGui::SetNextWindowFocus();
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoScrollbar |
        ImGuiWindowFlags_NoScrollWithMouse | ImGuiWindowFlags_NoNavInputs;
    bool open = true;
    std::string name = dialog.caption + "###dialog" + std::to_string(dialog.serial);
    ImGui::Begin(name.c_str(), dialogTemplate.systemMenu ? &open : nullptr, flags);
    ImGui::BeginDisabled(!active);
    if (active && dialog.focusMoved && (dialog.focus < 0 || dialogTemplate.controls[size_t(dialog.focus)].kind != ControlKind::EDIT || isReadOnlyText(dialogTemplate.controls[size_t(dialog.focus)])))
        ImGui::ClearActiveID(); // the focus left an edit for a button or a text
    for (size_t i = 0; i < dialogTemplate.controls.size(); ++i) {
        const DialogControl& control = dialogTemplate.controls[i];
        ImVec2 at = unitsToPoints(control.x, control.y, title);
        ImVec2 extent(control.width * dialogUnitX(), control.height * dialogUnitY());
        ImGui::SetCursorPos(at);
        switch (control.kind) {
        case ControlKind::PUSHBUTTON:
        case ControlKind::DEFPUSHBUTTON: drawButton(dialog, i, control, extent); break;
        case ControlKind::EDIT:
            if ((control.style & platform::STYLE_MULTILINE) || isReadOnlyText(control)) drawTextBox(dialog, i, control, extent);
            else drawLineEdit(dialog, i, control, extent);
            break;
        case ControlKind::GROUPBOX: drawGroupBox(dialog.texts[i], at, extent); break;
        case ControlKind::STATIC:
            ImGui::PushTextWrapPos(at.x + extent.x);
            ImGui::TextUnformatted(dialog.texts[i].c_str());
            ImGui::PopTextWrapPos();
            break;
        }
    }
    if (active) dialog.focusMoved = false;
    ImGui::EndDisabled();
    ImGui::End();
    if (!open) dialog.commands.push_back(2);
}

void drawDialogs(void*) {
    for (size_t i = 0; i < stack.size(); ++i) drawDialog(*stack[i], i + 1 == stack.size());
}

// The dialog's own keys. True when the event was one of them.
bool handleDialogKey(Dialog& dialog, const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    const DialogControl* focused = dialog.focus >= 0 ? &dialog.dialogTemplate->controls[size_t(dialog.focus)] : nullptr;
    bool down = event.type == SDL_KEYDOWN;
    SDL_Keycode key = event.key.keysym.sym;
    if (key == SDLK_TAB) {
        if (down) moveFocus(dialog, (event.key.keysym.mod & KMOD_SHIFT) ? -1 : 1);
        return true;
    }
    if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
        if (down && !event.key.repeat) dialog.commands.push_back(enterButtonId(dialog));
        return true;
    }
    if (key == SDLK_ESCAPE) {
        if (down && !event.key.repeat) dialog.commands.push_back(2);
        return true;
    }
    if (key == SDLK_SPACE && focused && isButton(*focused)) {
        // The button goes off when Space comes up, as the system's does.
        if (!down) dialog.commands.push_back(focused->id);
        return true;
    }
    if (focused && isReadOnlyText(*focused) && down) {
        float pageLines = focused->height * dialogUnitY() / std::max(1.0f, ImGui::GetTextLineHeight()) - 1.0f;
        if (key == SDLK_UP) dialog.scrollLines -= 1;
        else if (key == SDLK_DOWN) dialog.scrollLines += 1;
        else if (key == SDLK_PAGEUP) dialog.scrollLines -= pageLines;
        else if (key == SDLK_PAGEDOWN) dialog.scrollLines += pageLines;
        else if (key == SDLK_HOME) dialog.scrollLines = -1e6f;
        else if (key == SDLK_END) dialog.scrollLines = 1e6f;
        else return false;
        return true;
    }
    return false;
}

// Takes every waiting event. True when there was any: something may look
// different now.
bool takeEvents(Dialog& dialog) {
    SDL_Event event;
    bool any = false;
    while (SDL_PollEvent(&event)) {
        any = true;
        if (event.type == SDL_QUIT) {
            // Nobody may be there to answer: every open dialog gives way and
            // the main window closes once they are gone.
            endSession();
            continue;
        }
        if (isCloseRequest(event)) {
            // The main window is disabled while a dialog runs, so its close box
            // does nothing. Alt-F4 closes the dialog itself, if it has a close box.
            if (event.type == SDL_KEYDOWN && dialog.dialogTemplate->systemMenu) dialog.commands.push_back(2);
            continue;
        }
        if (handleDialogKey(dialog, event)) continue;
        handleCommonEvent(event, true);
    }
    return any;
}

// Hands the buttons pressed in the last frame to the procedure, outside any
// ImGui frame, so it may refresh or open a message box. False if none.
bool deliverCommands(Dialog& dialog) {
    std::vector<int> commands;
    commands.swap(dialog.commands);
    for (int id : commands) {
        if (dialog.ended) break;
        call(dialog, platform::DLG_COMMAND, static_cast<uintptr_t>(id), 0);
    }
    return !commands.empty();
}

// The dialog as the record runs it: its procedure gets the recorded calls,
// each button at the moment it was pressed, and the dialog is drawn
// meanwhile.
void replayCalls(Dialog& dialog) {
    platform::RunRecorder& recorder = platform::runRecorder();
    platform::RunRecorder::DialogCalls calls;
    platform::RunRecorder::DialogCall next;
    int fallback = indexOf(dialog, 2) >= 0 && isButton(dialog.dialogTemplate->controls[size_t(indexOf(dialog, 2))]) ? 2 : 1;
    while (!dialog.ended && recorder.nextDialogCall(calls, fallback, next)) {
        if (next.message == platform::DLG_COMMAND && next.atMs != 0 && replayPace().running()) replayPace().waitFor(next.atMs);
        dialog.procedure(&dialog, next.message, next.wParam, next.lParam);
    }
}

intptr_t messageBoxCommand(Dialog* dialog, uint32_t message, uintptr_t, intptr_t) {
    if (message == platform::DLG_COMMAND) platform::endDialog(dialog, 1);
    return 0;
}

// A watched record's message box closes when the player closed it.
bool messageBoxClosing = false;
uint32_t messageBoxClosesAt = 0;

bool closesItself(const Dialog& dialog) {
    return messageBoxClosing && dialog.procedure == messageBoxCommand && replayPace().reached(messageBoxClosesAt);
}

// Milliseconds until the caret of the edit being typed in blinks, or -1
// when no caret shows. ImGui shows it for 0.8 s of every 1.2 s, and keeps it
// lit a little longer after each key.
int caretBlinkWaitMs() {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context || !context->IO.ConfigInputTextCursorBlink || context->ActiveId == 0 ||
        context->InputTextState.ID != context->ActiveId)
        return -1;
    float anim = context->InputTextState.CursorAnim;
    float wait = 0.8f - anim;
    if (anim >= 0) {
        float phase = std::fmod(anim, 1.2f);
        wait = phase <= 0.8f ? 0.8f - phase : 1.2f - phase;
    }
    return int(std::ceil(wait * 1000.0f)) + 2;
}

size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace

bool dialogRunning() { return !stack.empty(); }

void redrawDialogs() {
    if (!stack.empty()) renderFrame(false, drawDialogs, nullptr);
}

} // namespace desktop

namespace platform {

intptr_t runModalDialog(const DialogTemplate& dialogTemplate, DialogProcedure procedure) {
    RunRecorder& recorder = runRecorder();
    recorder.dialogBegins(dialogTemplate.resourceId);
    if (!procedure || !desktop::videoOpen() || desktop::videoHidden() || desktop::sessionEnding()) return recorder.dialogEnds(-1);
    Dialog dialog;
    dialog.dialogTemplate = &dialogTemplate;
    dialog.procedure = procedure;
    dialog.caption = dialogTemplate.caption;
    dialog.serial = ++desktop::serials;
    for (const DialogControl& control : dialogTemplate.controls) dialog.texts.push_back(control.text);
    dialog.colours.resize(dialogTemplate.controls.size());
    desktop::moveFocus(dialog, 1);

    desktop::stack.push_back(&dialog);
    if (recorder.replaying()) {
        desktop::replayCalls(dialog);
        desktop::stack.pop_back();
        return recorder.dialogEnds(dialog.result);
    }
    desktop::call(dialog, DLG_INITDIALOG, 0, 0);
    // A waiting dialog costs nothing: it is drawn again only when something
    // may have changed (an event, a button pressed, the caret blinking), and
    // then for a few frames more, since ImGui settles focus and hover a
    // frame after the input that moved them.
    constexpr int SETTLING_FRAMES = 3;
    constexpr int SETTLING_FRAME_MS = 16;
    int framesOwed = SETTLING_FRAMES;
    while (!dialog.ended) {
        if (desktop::takeEvents(dialog)) framesOwed = SETTLING_FRAMES;
        if (desktop::sessionEnding()) {
            endDialog(&dialog, 2); // as the close box would
            break;
        }
        if (framesOwed > 0) {
            --framesOwed;
            desktop::renderFrame(false, desktop::drawDialogs, nullptr);
            if (desktop::deliverCommands(dialog)) framesOwed = SETTLING_FRAMES;
            else if (!dialog.ended) desktop::call(dialog, DLG_IDLE, 0, 0);
        }
        if (!dialog.ended && desktop::closesItself(dialog)) endDialog(&dialog, 1);
        if (dialog.ended) break;
        int caret = desktop::caretBlinkWaitMs();
        // A watched record's message box looks at its clock now and then.
        if (framesOwed > 0 || desktop::messageBoxClosing) SDL_WaitEventTimeout(nullptr, SETTLING_FRAME_MS);
        else if (caret >= 0) framesOwed = SDL_WaitEventTimeout(nullptr, caret) ? 0 : 1;
        else SDL_WaitEvent(nullptr);
    }
    desktop::stack.pop_back();
    return recorder.dialogEnds(dialog.result);
}

void endDialog(Dialog* dialog, intptr_t result) {
    if (!dialog || dialog->ended) return;
    dialog->ended = true;
    dialog->result = result;
}

void setControlColours(Dialog* dialog, int controlId, ControlColours colours) {
    if (!dialog) return;
    int index = desktop::indexOf(*dialog, controlId);
    if (index >= 0) dialog->colours[size_t(index)] = colours;
}

void setDialogCaption(Dialog* dialog, const std::string& text) {
    if (dialog) dialog->caption = text;
}

void setDialogItemText(Dialog* dialog, int controlId, const std::string& text) {
    if (!dialog) return;
    int index = desktop::indexOf(*dialog, controlId);
    if (index >= 0) dialog->texts[size_t(index)] = text;
}

std::string dialogItemText(Dialog* dialog, int controlId, int maxChars) {
    if (!dialog || maxChars <= 0) return std::string();
    int index = desktop::indexOf(*dialog, controlId);
    if (index < 0) return std::string();
    RunRecorder& recorder = runRecorder();
    bool secret = dialog->dialogTemplate->controls[size_t(index)].style & STYLE_PASSWORD;
    // A record's text is held to the same length as a typed one.
    std::string text = utf8Prefix(recorder.dialogText(utf8Prefix(dialog->texts[size_t(index)], maxChars), secret), maxChars);
    // Watching a record, the edit shows what the player had typed.
    if (recorder.replaying()) dialog->texts[size_t(index)] = text;
    return text;
}

void refreshDialog(Dialog* dialog) {
    if (!dialog || desktop::stack.empty()) return;
    desktop::renderFrame(false, desktop::drawDialogs, nullptr);
    // Whatever was clicked in this picture is stale once the work that
    // asked for it has finished.
    for (Dialog* open : desktop::stack) open->commands.clear();
}

void messageBox(const std::string& text, const std::string& caption) {
    // A little template of our own: the text, and OK under it.
    DialogTemplate box;
    box.caption = caption;
    float unitX = std::max(0.5f, desktop::dialogUnitX());
    float textUnits = 0;
    if (ImGui::GetCurrentContext() && !ImGui::GetIO().Fonts->Fonts.empty()) {
        ImFont* font = ImGui::GetIO().Fonts->Fonts[0];
        textUnits = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, text.c_str()).x * ImGui::GetIO().FontGlobalScale / unitX;
    } else {
        textUnits = float(desktop::characterCount(text)) * 4.0f;
    }
    int lines = 1 + int(textUnits / 240.0f);
    int width = std::clamp(int(textUnits) + 4, 100, 240);
    box.width = width + 14;
    box.height = 7 + lines * 8 + 7 + 14 + 7;
    box.controls.push_back(DialogControl{ControlKind::STATIC, -1, text, 7, 7, width, lines * 8, 0});
    box.controls.push_back(DialogControl{ControlKind::DEFPUSHBUTTON, 1, "OK", (box.width - 50) / 2, 7 + lines * 8 + 7, 50, 14, STYLE_TABSTOP});
    box.systemMenu = true;
    // The box is ours, not the game's: only when it closed is recorded.
    RunRecorder& recorder = runRecorder();
    bool replaying = recorder.replaying();
    if (replaying) {
        desktop::messageBoxClosesAt = recorder.messageBoxShown(0);
        desktop::messageBoxClosing = true;
    }
    {
        RunRecorder::Unrecorded unrecorded;
        runModalDialog(box, desktop::messageBoxCommand);
    }
    desktop::messageBoxClosing = false;
    if (!replaying) recorder.messageBoxShown(desktop::gameClockMs());
}

} // namespace platform
