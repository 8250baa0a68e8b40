// The game's HTTP library on Windows: the system's WinINet, loaded by name
// the first time a score is submitted. Each call goes straight to WinINet;
// only a failure's text is completed from the system's message table when
// WinINet keeps none of its own, so the record always says what went wrong.
#pragma once
#include <string>

#include "platform/Http.h"

namespace platform::win32 {

HttpLibrary* loadWinInetLibrary(const std::string& name);
bool resolveWinInetFunction(HttpLibrary* library, const char* name, HttpFunctions& functions);

} // namespace platform::win32
