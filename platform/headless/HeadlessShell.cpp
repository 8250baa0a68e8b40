/*
 * Opens no browser; the address is only reported as an event.
 */
#include "platform/Shell.h"
#include "platform/headless/EventLog.h"

namespace platform {

void openUrl(const std::string& url) {
    auto event = headless::startEvent("url");
    headless::emitEvent(event.string("url", url));
}

} // namespace platform
