#include "platform/Shell.h"
#include "platform/headless/EventLog.h"

namespace platform {

void openUrl(const std::string& url) { headless::emitEvent("url", "\"url\": " + headless::jsonString(url)); }

} // namespace platform
