#include "platform/headless/HeadlessHttp.h"

#include "platform/Http.h"
#ifdef _WIN32
#include "platform/win32/WinInetHttp.h"
#else
#include "platform/common/CurlHttp.h"
#endif
#include "platform/headless/HeadlessOptions.h"

namespace headless {

std::string httpMissingFunction;

} // namespace headless

namespace platform {

HttpLibrary* loadHttpLibrary(const std::string& name) {
    if (headless::httpMissing) return nullptr;
#ifdef _WIN32
    return win32::loadWinInetLibrary(name);
#else
    (void)name;
    return loadCurlHttpLibrary();
#endif
}

bool resolveHttpFunction(HttpLibrary* library, const char* name, HttpFunctions& functions) {
    if (name && headless::httpMissingFunction == name) return false;
#ifdef _WIN32
    return win32::resolveWinInetFunction(library, name, functions);
#else
    return resolveCurlHttpFunction(library, name, functions);
#endif
}

} // namespace platform
