// The platform's server reads its form texts in the Windows-1252 encoding;
// the game keeps its texts in UTF-8.
#pragma once
#include <string>

// UTF-8 into Windows-1252. A character Windows-1252 does not have, and a
// byte that is not proper UTF-8, becomes '?'. The text ends at a NUL.
std::string toWindows1252(const std::string& utf8);
// Whether every character of a UTF-8 text has a byte in Windows-1252, so
// that toWindows1252 carries it unchanged.
bool fitsWindows1252(const std::string& utf8);
// Windows-1252 back into UTF-8, as the server reads the game's texts. The
// five bytes the code page leaves empty become U+FFFD. The text ends at a NUL.
std::string fromWindows1252(const std::string& bytes);
