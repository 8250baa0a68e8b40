// The score exchange in the window program: libcurl, while the window keeps
// answering. A request to end the program gives the exchange up at once;
// the dialogs then give way and the window closes as it always does.
#include <SDL.h>

#include "platform/Http.h"
#include "platform/common/CurlHttp.h"
#include "platform/common/RecordedHttp.h"
#include "platform/desktop/DesktopDialogs.h"
#include "platform/desktop/DesktopWindow.h"

namespace desktop {

namespace {

// Takes the window's events during the exchange. Everything but a request
// to end waits: the dialog that started the exchange is busy.
bool keepWindowAlive() {
    if (sessionEnding()) return false;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // During the exchange the close box and Alt-F4 cannot wait for the
        // dialog, which is blocked in the exchange: they end the program.
        if (isCloseRequest(event)) {
            endSession();
            return false;
        }
        // A key pressed or a click now is meant for a dialog that cannot take
        // it; letting go of a key must still count, or the key stays down.
        if (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT || event.type == SDL_MOUSEBUTTONDOWN) continue;
        handleCommonEvent(event, true);
        if (event.type == SDL_WINDOWEVENT) redrawDialogs(); // uncovered, resized, scaled
    }
    return true;
}

} // namespace

} // namespace desktop

namespace platform {

namespace {

HttpResult exchangeLive(const HttpRequest& request) { return curlExchange(request, desktop::keepWindowAlive); }

} // namespace

// A watched record sends nothing: its replies are in the record.
HttpResult httpExchange(const HttpRequest& request) { return recordedHttpExchange(request, exchangeLive); }

} // namespace platform
