#include "platform/headless/HeadlessWindow.h"

#include <deque>

#include "platform/Keyboard.h"
#include "platform/common/KeyStateTable.h"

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
    windowCreated = false;
    if (description.procedure) description.procedure(platform::MSG_DESTROY, 0, 0);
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
    headless::description = windowDescription;
    headless::windowCreated = true;
    if (windowDescription.procedure) windowDescription.procedure(MSG_CREATE, 0, 0);
    return true;
}

intptr_t defaultWindowProcedure(uint32_t message, uintptr_t, intptr_t) {
    if (message == MSG_CLOSE) headless::destroyWindow();
    return 0;
}

bool peekMessage() {
    if (!headless::queue.empty() || headless::quitPosted) return true;
    headless::endPass();
    return false;
}

int getMessage(Message& message) {
    if (!headless::queue.empty()) {
        message = headless::queue.front();
        headless::queue.pop_front();
        return 1;
    }
    if (headless::quitPosted) {
        headless::quitPosted = false;
        message = Message{MSG_QUIT, static_cast<uintptr_t>(headless::quitCode), 0};
        return 0;
    }
    // Nothing can arrive while the program waits: the script only feeds the
    // queue between passes.
    return -1;
}

intptr_t dispatchMessage(const Message& message) {
    intptr_t result = 0;
    if (headless::windowCreated && headless::description.procedure)
        result = headless::description.procedure(message.id, message.wParam, message.lParam);
    headless::endPass();
    return result;
}

void postQuitMessage(int exitCode) {
    headless::quitPosted = true;
    headless::quitCode = exitCode;
}

void invalidateWindow() {}
void updateWindow() {}
void validateWindow() {}

bool hasKeyboardFocus() { return headless::focus; }

int16_t asyncKeyState(int virtualKey) {
    return headless::keys.query(virtualKey);
}

} // namespace platform
