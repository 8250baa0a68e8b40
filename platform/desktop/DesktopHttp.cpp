// The game's HTTP library in the window program: libcurl, opened by name
// the first time a score is submitted.
#include "platform/Http.h"
#include "platform/common/CurlHttp.h"

namespace platform {

HttpLibrary* loadHttpLibrary(const std::string&) { return loadCurlHttpLibrary(); }

bool resolveHttpFunction(HttpLibrary* library, const char* name, HttpFunctions& functions) {
    return resolveCurlHttpFunction(library, name, functions);
}

} // namespace platform
