// Pages open in a new tab of the browser, which cannot reach back into the
// game's tab.
#include <emscripten.h>

#include "platform/Shell.h"
#include "platform/common/RunRecorder.h"

namespace {

// clang-format off
EM_JS(void, web_open_page, (const char* url), {
    didavavWeb.openPage(UTF8ToString(url));
});
// clang-format on

} // namespace

namespace platform {

void openUrl(const std::string& url) {
    if (!url.empty() && !runRecorder().replaying()) web_open_page(url.c_str());
}

} // namespace platform
