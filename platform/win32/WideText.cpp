/*
 * Converts with two Windows calls each time, one without a buffer to learn the size and one to
 * fill a string of just that size. Lengths are passed explicitly, so embedded nulls survive and no
 * terminator is counted.
 */
#include "platform/win32/WideText.h"

#include <windows.h>

namespace platform::win32 {

std::wstring widen(const std::string& text) {
    // Windows treats a zero length as an error.
    if (text.empty()) return std::wstring();
    int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
    return wide;
}

std::string narrow(const wchar_t* text, int length) {
    if (!text || length <= 0) return std::string();
    int bytes = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), bytes, nullptr, nullptr);
    return out;
}

std::string narrow(const std::wstring& text) { return narrow(text.data(), static_cast<int>(text.size())); }

} // namespace platform::win32
