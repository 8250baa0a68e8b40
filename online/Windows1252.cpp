/*
 * Translates text between UTF-8 and Windows-1252 through one table for bytes 0x80 to 0x9F; outside
 * that range a byte equals its code point. Encoding decodes one UTF-8 sequence at a time and
 * searches the table for its byte. The conversion and the fit test share that loop, so they cannot
 * disagree. Decoding indexes the same table directly.
 */
#include "online/Windows1252.h"

#include <cstdint>

namespace {

// The characters of bytes 0x80 to 0x9F; 0 where the code page has none.
const uint16_t HIGH_CONTROLS[32] = {
    0x20AC,
    0,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0,
    0x017D,
    0,
    0,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0,
    0x017E,
    0x0178,
};

// The byte of a character, or nothing when the code page has none.
int encode(uint32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (int i = 0; i < 32; ++i)
        if (HIGH_CONTROLS[i] != 0 && HIGH_CONTROLS[i] == code) return 0x80 + i;
    // Code points 0x80 to 0x9F themselves also end here, since the table holds none of them.
    return -1;
}

// Into `out`; false when some character had to become '?'.
bool convert(const std::string& utf8, std::string& out) {
    bool whole = true;
    size_t at = 0;
    while (at < utf8.size() && utf8[at] != '\0') {
        unsigned char lead = static_cast<unsigned char>(utf8[at]);
        int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2
            : (lead & 0xF0) == 0xE0                          ? 3
            : (lead & 0xF8) == 0xF0                          ? 4
                                                             : 0;
        uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F
            : length == 3                                ? lead & 0x0F
                                                         : lead & 0x07;
        // Checked before the loop below, so a sequence cut off by the end of the text is never
        // read past it.
        bool proper = length > 0 && at + static_cast<size_t>(length) <= utf8.size();
        for (int i = 1; proper && i < length; ++i) {
            unsigned char next = static_cast<unsigned char>(utf8[at + static_cast<size_t>(i)]);
            if ((next & 0xC0) != 0x80) proper = false;
            code = code << 6 | (next & 0x3F);
        }
        // Overlong forms are not proper UTF-8 either.
        static const uint32_t SMALLEST[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (proper && length > 1 && code < SMALLEST[length]) proper = false;
        if (!proper) {
            out += '?';
            whole = false;
            // Only one byte is skipped, so a valid character right after a broken lead byte
            // survives; the overlong pair C0 80 gives two '?'.
            ++at;
            continue;
        }
        // For example E2 82 AC decodes to 0x20AC, the table's entry 0, and becomes byte 0x80.
        int byte = encode(code);
        if (byte < 0) whole = false;
        out += static_cast<char>(byte < 0 ? '?' : byte);
        at += static_cast<size_t>(length);
    }
    return whole;
}

} // namespace

std::string toWindows1252(const std::string& utf8) {
    std::string out;
    convert(utf8, out);
    return out;
}

// A '?' already in the text counts as fitting, because the flag and not the output decides.
bool fitsWindows1252(const std::string& utf8) {
    std::string out;
    return convert(utf8, out);
}

std::string fromWindows1252(const std::string& bytes) {
    std::string out;
    for (char c : bytes) {
        uint8_t byte = static_cast<uint8_t>(c);
        if (byte == 0) break;
        // NUL has already ended the loop, so a code of 0 can only come from an empty table entry.
        uint32_t code = byte >= 0x80 && byte < 0xA0 ? HIGH_CONTROLS[byte - 0x80] : byte;
        if (code == 0) code = 0xFFFD; // the five bytes the code page leaves empty
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | code >> 6);
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            // Three bytes are enough: no code here exceeds 0xFFFD.
            out += static_cast<char>(0xE0 | code >> 12);
            out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    return out;
}
