// The HTTP library of both programs: the seven calls of one POST exchange
// (platform/Http.h) carried out over libcurl, which is opened with dlopen
// the first time a score is submitted, so that the game starts and plays
// on a machine without it. Time-outs: 60 s to connect and 30 s without a
// byte of the reply, or DIDAVAV_HTTP_TIMEOUT_SECONDS for both.
#pragma once
#include <string>
#include <vector>

#include "platform/Http.h"

namespace platform {

// libcurl, opened on first use and kept for the process. Null when none
// of the library names can be opened (the next call tries again).
HttpLibrary* loadCurlHttpLibrary();
bool resolveCurlHttpFunction(HttpLibrary* library, const char* name, HttpFunctions& functions);

// The file names dlopen tries, in order. Tests point it at a name that
// does not exist to play a machine without libcurl; a library opened before
// is forgotten (it stays mapped), so the next load uses the new names.
void setCurlLibraryNames(std::vector<std::string> names);

} // namespace platform
