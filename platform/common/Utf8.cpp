/*
 * Both functions count the bytes that start a character and pass over continuation bytes
 * (10xxxxxx).
 */
#include "platform/common/Utf8.h"

namespace platform {

std::string utf8Prefix(const std::string& text, int maxChars) {
    if (maxChars <= 0) return std::string();
    size_t characters = 0, at = 0;
    for (; at < text.size(); ++at) {
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
            // Stops only at the next character's first byte, so the last one kept stays whole:
            // "åb" cut to 1 gives 2 bytes.
            if (characters == static_cast<size_t>(maxChars)) break;
            ++characters;
        }
    }
    return text.substr(0, at);
}

} // namespace platform

namespace platform {

size_t utf8Length(const std::string& text) {
    size_t count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

} // namespace platform
