// The HTTP exchange of the window program: WinINet, while the windows keep
// painting. A request to close the game during the exchange gives it up;
// the window closes once the game's code has unwound.
#include <windows.h>

#include "platform/Http.h"
#include "platform/common/WinInetHttp.h"
#include "platform/win32/Win32Window.h"

namespace platform {

HttpResult httpExchange(const HttpRequest& request) {
    win32::setExchangeRunning(true);
    HttpResult result = winInetExchange(request, [] {
        // Only painting: a click or a key handled now would run the dialog's
        // code again inside its own handler.
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessageW(&message);
        return !win32::closeRequested();
    });
    win32::setExchangeRunning(false);
    return result;
}

} // namespace platform
