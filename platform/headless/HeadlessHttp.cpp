#include "platform/headless/HeadlessHttp.h"

#include "platform/Http.h"
#include "platform/common/CurlHttp.h"
#include "platform/headless/HeadlessOptions.h"

namespace headless {

std::string httpMissingFunction;

} // namespace headless

namespace platform {

HttpLibrary* loadHttpLibrary(const std::string&) {
    if (headless::httpMissing) return nullptr;
    return loadCurlHttpLibrary();
}

bool resolveHttpFunction(HttpLibrary* library, const char* name, HttpFunctions& functions) {
    if (name && headless::httpMissingFunction == name) return false;
    return resolveCurlHttpFunction(library, name, functions);
}

} // namespace platform
