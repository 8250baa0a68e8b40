// The Windows program: the timer's finest period and COM for the shell's
// opener, then the game's own entry.
#include <windows.h>

#include <mmsystem.h>
#include <objbase.h>

#include "platform/Entry.h"

int main() {
    timeBeginPeriod(1);
    HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    int exitCode = platform::gameMain();
    if (SUCCEEDED(com)) CoUninitialize();
    timeEndPeriod(1);
    return exitCode;
}
