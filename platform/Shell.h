// Opening a web page in the user's browser, without waiting for it and
// without looking at the result. Never through a command shell.
#pragma once
#include <string>

namespace platform {

void openUrl(const std::string& url);

} // namespace platform
