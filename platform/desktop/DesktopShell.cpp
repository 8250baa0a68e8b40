#include <SDL.h>

#include "platform/Shell.h"
#include "platform/common/RunRecorder.h"

namespace platform {

// SDL hands the address to the desktop's opener as one argument; no shell
// ever parses it, so nothing in a page address can become a command.
void openUrl(const std::string& url) {
    // Watching a record opens no page: the record's player chose it, not
    // the one who watches.
    if (url.empty() || runRecorder().replaying()) return;
    if (SDL_OpenURL(url.c_str()) != 0) SDL_Log("didavav: cannot open %s: %s", url.c_str(), SDL_GetError());
}

} // namespace platform
