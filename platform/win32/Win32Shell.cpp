// Pages open in the user's browser through the shell's document opener.
// Only web addresses are handed over: the opener would as readily start a
// program named by a path.
#include <windows.h>

#include <shellapi.h>

#include "platform/Shell.h"
#include "platform/win32/WideText.h"

namespace platform {

void openUrl(const std::string& url) {
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
    ShellExecuteW(GetDesktopWindow(), L"open", win32::widen(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

} // namespace platform
