// The running program's own file, as the system's loader names it. Both
// programs measure the file they run from, so a submitted integrity value
// and length describe the program that sent them.
#include <windows.h>

#include <vector>

#include "platform/System.h"
#include "platform/win32/WideText.h"

namespace platform {

std::string ownFileName() {
    // Long paths do not fit MAX_PATH; grow until the name fits.
    for (DWORD size = MAX_PATH; size <= 32768; size *= 2) {
        std::vector<wchar_t> path(size);
        DWORD length = GetModuleFileNameW(nullptr, path.data(), size);
        if (length == 0) return std::string();
        if (length < size) return win32::narrow(path.data(), static_cast<int>(length));
    }
    return std::string();
}

} // namespace platform
