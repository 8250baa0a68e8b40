// The main window's message queue, fed from SDL's events: mouse messages
// in back-buffer pixels with their key-state flags, menu commands, close
// requests and activation. Also the asynchronous key state and the focus.
#include "platform/desktop/DesktopWindow.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <deque>

#include "platform/Display.h"
#include "platform/common/KeyStateTable.h"
#include "platform/common/RunRecorder.h"
#include "platform/Keyboard.h"
#include "platform/Time.h"
#include "platform/desktop/DesktopComforts.h"
#include "platform/desktop/DesktopDialogs.h"
#include "platform/desktop/DesktopMenu.h"
#include "platform/desktop/DesktopSound.h"
#include "platform/desktop/DesktopVideo.h"
#include "platform/desktop/InputTranslation.h"
#include "platform/desktop/KeyboardPlay.h"
#include "platform/desktop/ReplayPace.h"

namespace desktop {

namespace {

std::deque<platform::Message> queue;
platform::WindowProcedure procedure = nullptr;
bool windowAlive = false;
bool quitPosted = false;
int quitCode = 0;
bool ending = false; // SIGTERM, SIGINT or the desktop session asked us to end
bool focused = false;
platform::KeyStateTable keys;
// Buttons pressed on the play field: their release always reaches the game,
// wherever the pointer is by then, so no button stays held for ever.
uint32_t buttonsOnField = 0;

// Keyboard play: the highlight, the key that holds the left button down,
// and when its release may go out. A release must reach the game at least
// one update after the press, or the game would never see the click.
KeyboardPlay keyboardPlay;
SDL_Keycode clickKey = SDLK_UNKNOWN;
bool releaseWaiting = false;
uint32_t updates = 0;            // game updates so far
uint32_t releaseAfterUpdate = 0; // the release goes out once updates reach this
int warpedX = -1, warpedY = -1;  // where the keys last put the pointer (window)

void setKey(int virtualKey, bool down) {
    keys.set(virtualKey, down);
}

void trackModifierKeys(uint16_t modifiers) {
    // A modifier released while another window had the keyboard sends no
    // event here; SDL's modifier state is the truth.
    if (!(modifiers & KMOD_SHIFT)) keys.release(platform::VKEY_SHIFT);
    if (!(modifiers & KMOD_CTRL)) keys.release(platform::VKEY_CONTROL);
}

// Windows makes one move message from all the motion since the last fetch;
// so do we, or a fast mouse would queue far more than one per frame.
void queueMouseMove(uintptr_t flags, intptr_t position) {
    if (!queue.empty() && queue.back().id == platform::MSG_MOUSEMOVE && queue.back().wParam == flags) {
        queue.back().lParam = position;
        return;
    }
    queue.push_back(platform::Message{platform::MSG_MOUSEMOVE, flags, position});
}

uint32_t buttonMessage(uint8_t button, bool down) {
    switch (button) {
    case SDL_BUTTON_LEFT: return down ? platform::MSG_LBUTTONDOWN : platform::MSG_LBUTTONUP;
    case SDL_BUTTON_RIGHT: return down ? platform::MSG_RBUTTONDOWN : platform::MSG_RBUTTONUP;
    case SDL_BUTTON_MIDDLE: return down ? platform::MSG_MBUTTONDOWN : platform::MSG_MBUTTONUP;
    default: return 0;
    }
}

void translateMouse(const SDL_Event& event) {
    int x = 0, y = 0;
    // The mouse taking over again puts the keys' highlight away.
    if (event.type == SDL_MOUSEMOTION && (std::abs(event.motion.x - warpedX) > 1 || std::abs(event.motion.y - warpedY) > 1))
        keyboardPlay.hide();
    if (event.type == SDL_MOUSEBUTTONDOWN) keyboardPlay.hide();
    if (event.type == SDL_MOUSEMOTION) {
        bool onField = windowToBackBuffer(event.motion.x, event.motion.y, x, y);
        if (!onField || menuHasMouse(event.motion.y)) return;
        queueMouseMove(mouseKeyFlags(event.motion.state, SDL_GetModState()), platform::makePositionParam(x, y));
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    uint32_t id = buttonMessage(button.button, event.type == SDL_MOUSEBUTTONDOWN);
    if (!id) return;
    uint32_t mask = SDL_BUTTON(button.button);
    bool onField = windowToBackBuffer(button.x, button.y, x, y);
    if (event.type == SDL_MOUSEBUTTONDOWN) {
        if (menuOpen() && !menuHasMouse(button.y)) {
            // A click beside an open menu only closes it.
            closeMenu();
            return;
        }
        if (!onField || menuHasMouse(button.y)) return;
        buttonsOnField |= mask;
    } else {
        if (!(buttonsOnField & mask)) return;
        buttonsOnField &= ~mask;
    }
    // The flags are those after the change, as the game's messages carry them.
    queue.push_back(platform::Message{id, mouseKeyFlags(SDL_GetMouseState(nullptr, nullptr), SDL_GetModState()),
        platform::makePositionParam(x, y)});
}

// The pointer goes to the highlight's centre, and the game hears of it as
// of any mouse move.
void movePointerToHighlight() {
    FieldArea area = keyboardPlay.area();
    int x = area.centreX(), y = area.centreY();
    backBufferToWindow(x, y, warpedX, warpedY);
    SDL_WarpMouseInWindow(videoWindow(), warpedX, warpedY);
    uint32_t buttons = SDL_GetMouseState(nullptr, nullptr) | (clickKey != SDLK_UNKNOWN ? SDL_BUTTON_LMASK : 0);
    queueMouseMove(mouseKeyFlags(buttons, SDL_GetModState()), platform::makePositionParam(x, y));
}

// Arrows, Space and Enter on the play field. The keys still reach the key
// state as before; the game never reads them for play.
void handlePlayKey(const SDL_Event& event) {
    if ((event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) || menuOpen()) return;
    SDL_Keycode key = event.key.keysym.sym;
    if (event.type == SDL_KEYUP) {
        if (key == clickKey) {
            clickKey = SDLK_UNKNOWN;
            releaseWaiting = true;
        }
        return;
    }
    if (event.key.keysym.mod & (KMOD_ALT | KMOD_CTRL | KMOD_GUI)) return;
    switch (key) {
    case SDLK_LEFT: keyboardPlay.move(KeyboardPlay::Direction::LEFT); break;
    case SDLK_RIGHT: keyboardPlay.move(KeyboardPlay::Direction::RIGHT); break;
    case SDLK_UP: keyboardPlay.move(KeyboardPlay::Direction::UP); break;
    case SDLK_DOWN: keyboardPlay.move(KeyboardPlay::Direction::DOWN); break;
    case SDLK_SPACE:
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        if (event.key.repeat || clickKey != SDLK_UNKNOWN || releaseWaiting) return;
        if (!keyboardPlay.isShown()) {
            keyboardPlay.show(); // the first press shows where the next one clicks
            movePointerToHighlight();
            return;
        }
        clickKey = key;
        movePointerToHighlight();
        buttonsOnField |= SDL_BUTTON_LMASK;
        queue.push_back(platform::Message{platform::MSG_LBUTTONDOWN,
            mouseKeyFlags(SDL_GetMouseState(nullptr, nullptr) | SDL_BUTTON_LMASK, SDL_GetModState()),
            platform::makePositionParam(keyboardPlay.area().centreX(), keyboardPlay.area().centreY())});
        releaseAfterUpdate = updates + 2;
        return;
    default: return;
    }
    movePointerToHighlight();
}

void releaseKeyClick() {
    if (!releaseWaiting || int32_t(updates - releaseAfterUpdate) < 0) return;
    releaseWaiting = false;
    if (!(buttonsOnField & SDL_BUTTON_LMASK)) return; // the mouse let it go already
    buttonsOnField &= ~SDL_BUTTON_LMASK;
    FieldArea area = keyboardPlay.area();
    queue.push_back(platform::Message{platform::MSG_LBUTTONUP,
        mouseKeyFlags(SDL_GetMouseState(nullptr, nullptr), SDL_GetModState()),
        platform::makePositionParam(area.centreX(), area.centreY())});
}

void pumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) {
            endSession();
            continue;
        }
        if (isCloseRequest(event)) {
            if (windowAlive) queue.push_back(platform::Message{platform::MSG_CLOSE, 0, 0});
            continue;
        }
        if (handleMenuKey(videoMenu(), event)) continue;
        handlePlayKey(event);
        if (handleCommonEvent(event, false)) continue;
        switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            translateMouse(event);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                queue.push_back(platform::Message{platform::MSG_ACTIVATE, 1, 0});
                queue.push_back(platform::Message{platform::MSG_QUERYNEWPALETTE, 0, 0});
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                queue.push_back(platform::Message{platform::MSG_ACTIVATE, 0, 0});
                // A key let go in another window never comes up here: the
                // button it holds is let go now.
                if (clickKey != SDLK_UNKNOWN) {
                    clickKey = SDLK_UNKNOWN;
                    releaseWaiting = true;
                }
            }
            break;
        default:
            break;
        }
    }
    releaseKeyClick();
}

void drawHighlight(void*) {
    if (!keyboardPlay.isShown()) return;
    FieldArea area = keyboardPlay.area();
    frameFieldArea(area.x, area.y, area.width, area.height);
}

// The game draws only when its picture changes; the menu bar must answer
// the pointer and the keys in between, so it is drawn whenever the last
// picture is older than a few frames.
constexpr uint32_t MENU_FRAME_MS = 30;

void keepMenuLive() {
    if (dialogRunning() || !videoOpen() || videoHidden() || SDL_GetTicks() - lastRenderTicks() < MENU_FRAME_MS) return;
    drawWindow();
}

} // namespace

void pumpReplayEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // Closing ends the replay; the game then closes as the record's
        // end closes it.
        if (event.type == SDL_QUIT || isCloseRequest(event)) {
            platform::runRecorder().abandonReplay();
            continue;
        }
        if (replayPace().handleKey(event)) continue;
        handleCommonEvent(event, dialogRunning());
    }
    // What the mouse or the menu asked for stays unanswered.
    queue.clear();
}

void redrawReplay() {
    if (dialogRunning()) redrawDialogs();
    else keepMenuLive();
}

void drawWindow() {
    int command = renderFrame(true, drawHighlight, nullptr);
    // The window's own menu stays the window's: the game never hears of it.
    if (isViewCommand(command)) runViewCommand(command);
    else if (command >= 0) queue.push_back(platform::Message{platform::MSG_COMMAND, static_cast<uintptr_t>(command), 0});
}

void endSession() {
    if (ending) return;
    ending = true;
    // The window closes as if its close box were clicked, so the game saves
    // what it keeps; with no window left the game's loop is told to end.
    if (windowAlive) queue.push_back(platform::Message{platform::MSG_CLOSE, 0, 0});
    else platform::postQuitMessage(0);
}

bool sessionEnding() { return ending; }

bool isCloseRequest(const SDL_Event& event) {
    if (event.type == SDL_QUIT) return true;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) return true;
    // Without a window manager nobody turns Alt-F4 into a close request.
    return event.type == SDL_KEYDOWN && !event.key.repeat &&
        windowKeyOf(event.key.keysym.sym, event.key.keysym.mod, false) == WindowKey::CLOSE;
}

bool handleCommonEvent(const SDL_Event& event, bool dialogOpen) {
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
        const SDL_Keysym& key = event.key.keysym;
        WindowKey action = windowKeyOf(key.sym, key.mod, dialogOpen);
        if (action != WindowKey::NONE) {
            if (event.type == SDL_KEYDOWN && !event.key.repeat) {
                switch (action) {
                case WindowKey::SCALE_UP: changeScale(1); break;
                case WindowKey::SCALE_DOWN: changeScale(-1); break;
                case WindowKey::FULLSCREEN: toggleFullscreen(); break;
                case WindowKey::MUTE: setSoundMuted(!soundMuted()); break;
                default: break;
                }
                rememberViewChoices();
            }
            // The Alt of Alt+Enter must not open the menu when it is let go.
            if (ImGui::GetCurrentContext()) ImGui::GetCurrentContext()->NavWindowingToggleLayer = false;
            return true;
        }
        setKey(virtualKeyOf(key.sym), event.type == SDL_KEYDOWN);
        trackModifierKeys(key.mod);
    }
    if (event.type == SDL_WINDOWEVENT) {
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) focused = true;
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            focused = false;
            // Keys let go elsewhere never come back up here.
            keys.releaseAll();
        }
    }
    if (ImGui::GetCurrentContext()) ImGui_ImplSDL2_ProcessEvent(&event);
    return false;
}

void queueMessage(const platform::Message& message) { queue.push_back(message); }

} // namespace desktop

namespace platform {

bool createMainWindow(const WindowDescription& description) {
    RunRecorder& recorder = runRecorder();
    recorder.setWindowProcedure(description.procedure);
    if (!desktop::openVideo(description)) {
        recorder.recordWindowCreated(false);
        return false;
    }
    desktop::procedure = description.procedure;
    desktop::windowAlive = true;
    desktop::focused = (SDL_GetWindowFlags(desktop::videoWindow()) & SDL_WINDOW_INPUT_FOCUS) != 0;
    return recorder.windowReady();
}

intptr_t defaultWindowProcedure(uint32_t message, uintptr_t, intptr_t) {
    RunRecorder& recorder = runRecorder();
    // A watched record closes the game's window only when the replay ends.
    if (recorder.replaying()) {
        recorder.replayDefault(message);
        return 0;
    }
    if (message == MSG_CLOSE && desktop::windowAlive) {
        desktop::windowAlive = false;
        desktop::hideVideo();
        recorder.windowCall(MSG_DESTROY, 0, 0);
    }
    recorder.recordDefaultDone();
    return 0;
}

bool peekMessage() {
    {
        // Between the game's frames: a dialog of the window's own may run
        // here. It is the window's, not the game's: no part of the record.
        RunRecorder::Unrecorded unrecorded;
        desktop::runWaitingViewDialog();
    }
    RunRecorder& recorder = runRecorder();
    recorder.passBegins();
    if (recorder.replaying()) {
        desktop::pumpReplayEvents();
        desktop::keepMenuLive();
        return recorder.replayPeek();
    }
    desktop::pumpEvents();
    desktop::keepMenuLive();
    bool waiting = !desktop::queue.empty() || desktop::quitPosted;
    recorder.recordPeek(waiting);
    return waiting;
}

namespace {

int getLive(Message& message) {
    for (;;) {
        if (!desktop::queue.empty()) {
            message = desktop::queue.front();
            desktop::queue.pop_front();
            return 1;
        }
        if (desktop::quitPosted) {
            desktop::quitPosted = false;
            message = Message{MSG_QUIT, static_cast<uintptr_t>(desktop::quitCode), 0};
            return 0;
        }
        if (!SDL_WaitEventTimeout(nullptr, int(desktop::MENU_FRAME_MS)) && !desktop::videoOpen()) return -1;
        desktop::pumpEvents();
        desktop::keepMenuLive();
    }
}

} // namespace

int getMessage(Message& message) { return runRecorder().recordedGet(message, getLive); }

intptr_t dispatchMessage(const Message& message) {
    RunRecorder& recorder = runRecorder();
    if (recorder.replaying()) return recorder.replayDispatch(message);
    intptr_t result = 0;
    // Messages for a destroyed window go nowhere.
    if (desktop::windowAlive && desktop::procedure) result = recorder.windowCall(message.id, message.wParam, message.lParam);
    recorder.recordDispatchDone();
    return result;
}

void postQuitMessage(int exitCode) {
    desktop::quitPosted = true;
    desktop::quitCode = exitCode;
    runRecorder().quitPosted(exitCode);
}

void invalidateWindow() {}
void updateWindow() {}
void validateWindow() {}

void updateDone() { ++desktop::updates; }

bool hasKeyboardFocus() { return runRecorder().value(DoorTag::FOCUS, desktop::focused) != 0; }

int16_t asyncKeyState(int virtualKey) {
    int64_t fields[2] = {virtualKey, desktop::keys.query(virtualKey)};
    runRecorder().values(DoorTag::KEY, fields, 2, 1);
    return static_cast<int16_t>(fields[1]);
}

} // namespace platform
