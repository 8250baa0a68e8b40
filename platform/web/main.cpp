// The browser program: the page is set up by the game's own start-up (the
// window), the game runs, and when it has quit the page says so.
#include <emscripten.h>

#include "platform/Entry.h"

namespace {

// clang-format off
EM_JS(void, web_ended, (int code), {
    didavavWeb.ended(code);
});
// clang-format on

} // namespace

int main() {
    int exitCode = platform::gameMain();
    web_ended(exitCode);
    return exitCode;
}
