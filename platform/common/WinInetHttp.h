// The HTTP exchange of both Windows programs, over the system's WinINet,
// which is loaded by name the first time a score is submitted (the Windows
// side lives in platform/win32). The exchange runs on a
// worker thread; the caller waits in small steps, so a window can keep
// painting and the wait can be given up at once. The deadlines of the
// request are kept by closing the request, which ends WinINet's waits.
#pragma once
#include <functional>

#include "platform/Http.h"

namespace platform {

// Called about every 50 ms while the exchange runs; false gives it up with
// CANCELLED and `failureText` "Avbruten / Cancelled". (The same as the
// libcurl exchange's.)
using HttpKeepGoing = std::function<bool()>;

HttpResult winInetExchange(const HttpRequest& request, const HttpKeepGoing& keepGoing);

} // namespace platform
