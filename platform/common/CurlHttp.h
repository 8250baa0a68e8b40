// The HTTP exchange of both Linux programs, over libcurl. libcurl is opened
// with dlopen the first time a score is submitted, so that the game starts
// and plays on a machine without it; only its headers are used at build
// time. The exchange runs in small steps so that the caller can keep its
// window alive and give up at once when the program is asked to end.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Http.h"

namespace platform {

// Called about every 50 ms while the exchange runs; false gives it up with
// CANCELLED and `failureText` "Avbruten / Cancelled".
using HttpKeepGoing = std::function<bool()>;

// The exchange of platform/Http.h. A libcurl that lacks a call we need
// counts as none at all: LIBRARY_MISSING with `missingPart` empty.
HttpResult curlExchange(const HttpRequest& request, const HttpKeepGoing& keepGoing);

// The file names dlopen tries, in order. Tests point it at a name that
// does not exist to play a machine without libcurl; a library opened before
// is forgotten (it stays mapped), so the next exchange uses the new names.
void setCurlLibraryNames(std::vector<std::string> names);

} // namespace platform
