// The game's HTTP library in the window program: WinINet, by its name.
#include "platform/Http.h"
#include "platform/win32/WinInetHttp.h"

namespace platform {

HttpLibrary* loadHttpLibrary(const std::string& name) { return win32::loadWinInetLibrary(name); }

bool resolveHttpFunction(HttpLibrary* library, const char* name, HttpFunctions& functions) {
    return win32::resolveWinInetFunction(library, name, functions);
}

} // namespace platform
