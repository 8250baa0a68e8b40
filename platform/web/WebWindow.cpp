// The main window is the page: the canvas is its client area, the menu bar
// above it is built from the game's menu, and the page's events become the
// game's messages here, between frames.
#include <emscripten.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/JsonWriter.h"
#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "platform/common/RunRecorder.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebPage.h"

namespace {

web::WebInput input;
platform::WindowProcedure procedure = nullptr;
bool windowAlive = false;
bool quitPosted = false;
int quitCode = 0;
bool focused = false;
double lastYield = 0;

constexpr double BUSY_MS = 100;

enum EventKind { NONE = 0,
    MOVE = 1,
    BUTTON = 2,
    KEY = 3,
    COMMAND = 4,
    CLOSE = 5,
    FOCUS = 6 };

std::string menuJson(const std::vector<platform::MenuItem>& items) {
    std::string out = "[";
    for (size_t i = 0; i < items.size(); ++i) {
        const platform::MenuItem& item = items[i];
        if (i) out += ",";
        out += "{\"text\":" + platform::jsonString(item.text) + ",\"id\":" + std::to_string(item.id) + ",\"popup\":" + (item.popup ? "true" : "false");
        if (item.popup) out += ",\"items\":" + menuJson(item.items);
        out += "}";
    }
    return out + "]";
}

// clang-format off
EM_JS(int, web_set_up, (const char* menu), {
    var focused = didavavWeb.setUp();
    didavavWeb.buildMenu(UTF8ToString(menu));
    return focused;
});

// The game's own pointer over the field, from its cursor resource.
EM_JS(void, web_set_cursor, (const uint8_t* rgba, int width, int height, int hotX, int hotY), {
    didavavWeb.setCursor(HEAPU8.slice(rgba, rgba + width * height * 4), width, height, hotX, hotY);
});

// Copies the next event's numbers into `numbers` (8 of them) and its text
// into `text`; returns its kind, 0 when none waits.
EM_JS(int, web_next_event, (int* numbers, char* text, int textSize), {
    var event = didavavWeb.events.shift();
    if (!event) return 0;
    for (var i = 1; i < event.length && i <= 8; ++i) {
        if (typeof event[i] === "string") stringToUTF8(event[i], text, textSize);
        else HEAP32[(numbers >> 2) + i - 1] = event[i] | 0;
    }
    return event[0];
});

EM_ASYNC_JS(void, web_wait_for_event, (int ms), {
    await didavavWeb.waitForEvent(ms);
});

EM_ASYNC_JS(void, web_yield, (), {
    await new Promise(function (resolve) { setTimeout(function () { if (!didavavWeb.closed) resolve(); }, 0); });
});
// clang-format on

} // namespace

namespace web {

void pumpEvents() {
    int n[8] = {};
    char text[64];
    for (;;) {
        text[0] = '\0';
        int kind = web_next_event(n, text, sizeof text);
        if (kind == NONE) return;
        switch (kind) {
        case MOVE: input.mouseMove(n[0], n[1], n[2] != 0, static_cast<uint32_t>(n[3]), static_cast<uint32_t>(n[4])); break;
        case BUTTON:
            input.mouseButton(n[0], n[1] != 0, n[2], n[3], n[4] != 0, static_cast<uint32_t>(n[5]), static_cast<uint32_t>(n[6]));
            break;
        case KEY: input.key(text, n[0] != 0); break;
        case COMMAND:
            if (windowAlive) input.push(platform::Message{platform::MSG_COMMAND, static_cast<uintptr_t>(n[0] & 0xFFFF), 0});
            break;
        case CLOSE:
            if (windowAlive) input.push(platform::Message{platform::MSG_CLOSE, 0, 0});
            break;
        case FOCUS:
            focused = n[0] != 0;
            if (focused) {
                input.push(platform::Message{platform::MSG_ACTIVATE, 1, 0});
                input.push(platform::Message{platform::MSG_QUERYNEWPALETTE, 0, 0});
            } else {
                input.push(platform::Message{platform::MSG_ACTIVATE, 0, 0});
                input.focusLost();
            }
            break;
        default: break;
        }
    }
}

void noteYield() { lastYield = emscripten_get_now(); }

void waitForEvent(uint32_t ms) {
    web_wait_for_event(static_cast<int>(ms));
    noteYield();
}

void yieldIfBusy() {
    if (emscripten_get_now() - lastYield < BUSY_MS) return;
    web_yield();
    noteYield();
}

} // namespace web

// The page is going away (its tab closes, another page replaces it): the
// window closes as its close box would close it, at once, so the game
// saves what it keeps before the page is gone. The game's loop is never
// woken again after this; a page brought back from the browser's cache
// starts afresh.
extern "C" EMSCRIPTEN_KEEPALIVE void didavav_page_closing() {
    if (windowAlive && procedure) platform::runRecorder().windowCall(platform::MSG_CLOSE, 0, 0);
}

namespace platform {

// The page's messages, keys and focus reach the game through the run's
// record, and so do the backend's own calls of the window procedure.
bool createMainWindow(const WindowDescription& description) {
    RunRecorder& recorder = runRecorder();
    recorder.setWindowProcedure(description.procedure);
    focused = web_set_up(menuJson(description.menu).c_str()) != 0;
    const CursorImage& cursor = description.cursor;
    if (cursor.width > 0 && cursor.height > 0 && cursor.rgba.size() == static_cast<size_t>(cursor.width) * static_cast<size_t>(cursor.height) * 4)
        web_set_cursor(cursor.rgba.data(), cursor.width, cursor.height, cursor.hotX, cursor.hotY);
    procedure = description.procedure;
    windowAlive = true;
    web::noteYield();
    return recorder.windowReady();
}

intptr_t defaultWindowProcedure(uint32_t message, uintptr_t, intptr_t) {
    RunRecorder& recorder = runRecorder();
    if (recorder.replaying()) {
        recorder.replayDefault(message);
        return 0;
    }
    if (message == MSG_CLOSE && windowAlive) {
        windowAlive = false;
        recorder.windowCall(MSG_DESTROY, 0, 0);
    }
    recorder.recordDefaultDone();
    return 0;
}

bool peekMessage() {
    web::yieldIfBusy();
    RunRecorder& recorder = runRecorder();
    recorder.passBegins();
    if (recorder.replaying()) return recorder.replayPeek();
    web::pumpEvents();
    bool waiting = input.hasMessage() || quitPosted;
    recorder.recordPeek(waiting);
    return waiting;
}

namespace {

int getLive(Message& message) {
    for (;;) {
        web::pumpEvents();
        if (input.hasMessage()) {
            message = input.takeMessage();
            return 1;
        }
        if (quitPosted) {
            quitPosted = false;
            message = Message{MSG_QUIT, static_cast<uintptr_t>(quitCode), 0};
            return 0;
        }
        web::waitForEvent(1000);
    }
}

} // namespace

int getMessage(Message& message) { return runRecorder().recordedGet(message, getLive); }

intptr_t dispatchMessage(const Message& message) {
    RunRecorder& recorder = runRecorder();
    if (recorder.replaying()) return recorder.replayDispatch(message);
    intptr_t result = 0;
    // Messages for a destroyed window go nowhere.
    if (windowAlive && procedure) result = recorder.windowCall(message.id, message.wParam, message.lParam);
    recorder.recordDispatchDone();
    return result;
}

void postQuitMessage(int exitCode) {
    quitPosted = true;
    quitCode = exitCode;
    runRecorder().quitPosted(exitCode);
}

void invalidateWindow() {}
void updateWindow() {}
void validateWindow() {}

bool hasKeyboardFocus() { return runRecorder().value(DoorTag::FOCUS, focused) != 0; }

int16_t asyncKeyState(int virtualKey) {
    web::pumpEvents();
    int64_t fields[2] = {virtualKey, input.keyState(virtualKey)};
    runRecorder().values(DoorTag::KEY, fields, 2, 1);
    return static_cast<int16_t>(fields[1]);
}

} // namespace platform
