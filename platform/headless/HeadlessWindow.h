// The headless window: a message queue that the script fills, the key
// states and the focus it sets, and the hook through which the runner
// learns where each pass of the game's main loop ends.
#pragma once
#include <cstddef>
#include <functional>

#include "platform/Window.h"

namespace headless {

// Called when a pass of the main loop ends: after the message it dispatched,
// or after a peek that found nothing. The main loop peeks once per pass.
extern std::function<void()> passEnded;

void postMessage(const platform::Message& message);
void clearMessages();
size_t pendingMessages();

bool windowExists();
const platform::WindowDescription& windowDescription();
// The window is destroyed (closed from outside): the procedure receives
// MSG_DESTROY. Nothing happens when there is no window.
void destroyWindow();

// Key states by virtual-key code, as the asynchronous key state reports them.
void setKeyDown(int virtualKey, bool down);
void setFocus(bool focused);

// Forgets the window, the queue, a posted quit, the keys and the focus.
void resetWindow();

} // namespace headless
