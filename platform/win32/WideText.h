// UTF-8, the game's text everywhere, to and from the UTF-16 of the wide
// Windows calls. Invalid bytes become U+FFFD rather than cutting the text.
#pragma once
#include <string>

namespace platform::win32 {

std::wstring widen(const std::string& text);
std::string narrow(const std::wstring& text);
std::string narrow(const wchar_t* text, int length);

} // namespace platform::win32
