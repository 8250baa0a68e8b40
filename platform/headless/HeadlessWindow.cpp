/*
 * Plays the part of a window and its message queue for a main loop that peeks, gets and
 * dispatches. dispatchMessage calls the window procedure through the recorder, and endPass then
 * runs the passEnded hook, which can queue input for the next pass; a peek that finds nothing ends
 * a pass too. During a replay the recorder answers peeks, dispatches and default handling in place
 * of the queue and the window state.
 */
#include "platform/headless/HeadlessWindow.h"

#include <deque>

#include "platform/Keyboard.h"
#include "platform/common/KeyStateTable.h"
#include "platform/common/RunRecorder.h"

namespace headless {

std::function<void()> passEnded;

namespace {

std::deque<platform::Message> queue;
bool quitPosted = false;
int quitCode = 0;
bool windowCreated = false;
platform::WindowDescription description;
platform::KeyStateTable keys;
bool focus = true;

void endPass() {
    if (passEnded) passEnded();
}

} // namespace

void postMessage(const platform::Message& message) { queue.push_back(message); }
void clearMessages() { queue.clear(); }
size_t pendingMessages() { return queue.size(); }

bool windowExists() { return windowCreated; }
const platform::WindowDescription& windowDescription() { return description; }

void destroyWindow() {
    if (!windowCreated) return;
    // Cleared before the procedure runs, so that a second destroyWindow from inside its
    // MSG_DESTROY handling returns at once.
    windowCreated = false;
    platform::runRecorder().windowCall(platform::MSG_DESTROY, 0, 0);
}

void setKeyDown(int virtualKey, bool down) {
    keys.set(virtualKey, down);
}

void setFocus(bool focused) { focus = focused; }

void resetWindow() {
    queue.clear();
    quitPosted = false;
    quitCode = 0;
    windowCreated = false;
    description = platform::WindowDescription();
    keys.reset();
    focus = true;
}

} // namespace headless

namespace platform {

bool createMainWindow(const WindowDescription& windowDescription) {
    RunRecorder& recorder = runRecorder();
    headless::description = windowDescription;
    headless::windowCreated = true;
    recorder.setWindowProcedure(windowDescription.procedure);
    return recorder.windowReady();
}

intptr_t defaultWindowProcedure(uint32_t message, uintptr_t, intptr_t) {
    RunRecorder& recorder = runRecorder();
    if (recorder.replaying()) {
        recorder.replayDefault(message);
        return 0;
    }
    // Destroying the window calls the procedure again, nested in this call, so the recorder is
    // told that the default handling is done only afterwards.
    if (message == MSG_CLOSE) headless::destroyWindow();
    recorder.recordDefaultDone();
    return 0;
}

bool peekMessage() {
    RunRecorder& recorder = runRecorder();
    recorder.passBegins();
    if (recorder.replaying()) {
        bool waiting = recorder.replayPeek();
        if (!waiting) headless::endPass();
        return waiting;
    }
    // Decided before the hook runs: messages the hook queues now are found by the next peek, while
    // this one still answers false.
    bool waiting = !headless::queue.empty() || headless::quitPosted;
    if (!waiting) headless::endPass();
    recorder.recordPeek(waiting);
    return waiting;
}

namespace {

int getLive(Message& message) {
    if (!headless::queue.empty()) {
        message = headless::queue.front();
        headless::queue.pop_front();
        return 1;
    }
    // A quit waits until the queue is empty and is delivered once, with 0 as the result that tells
    // it from an ordinary message's 1.
    if (headless::quitPosted) {
        headless::quitPosted = false;
        message = Message{MSG_QUIT, static_cast<uintptr_t>(headless::quitCode), 0};
        return 0;
    }
    // Nothing can arrive while the program waits: the script only feeds the
    // queue between passes.
    return -1;
}

} // namespace

int getMessage(Message& message) { return runRecorder().recordedGet(message, getLive); }

intptr_t dispatchMessage(const Message& message) {
    RunRecorder& recorder = runRecorder();
    intptr_t result = 0;
    if (recorder.replaying()) {
        result = recorder.replayDispatch(message);
    } else {
        // Messages still queued after the window is destroyed are taken off but reach no
        // procedure, and the result stays 0.
        if (headless::windowCreated && headless::description.procedure) result = recorder.windowCall(message.id, message.wParam, message.lParam);
        recorder.recordDispatchDone();
    }
    headless::endPass();
    return result;
}

void postQuitMessage(int exitCode) {
    // The quit is a flag and not a queue entry, so clearMessages cannot drop it; a repeated call
    // replaces the exit code.
    headless::quitPosted = true;
    headless::quitCode = exitCode;
    runRecorder().quitPosted(exitCode);
}

void invalidateWindow() {}
void updateWindow() {}
void validateWindow() {}

bool hasKeyboardFocus() { return runRecorder().value(DoorTag::FOCUS, headless::focus) != 0; }

int16_t asyncKeyState(int virtualKey) {
    int64_t fields[2] = {virtualKey, headless::keys.query(virtualKey)};
    runRecorder().values(DoorTag::KEY, fields, 2, 1);
    return static_cast<int16_t>(fields[1]);
}

} // namespace platform
