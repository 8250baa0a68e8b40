/*
 * Builds each wider read from u8(), so the bounds check and the failure flag work the same for all
 * of them.
 */
#include "app/ResourceReader.h"

uint8_t ResourceReader::u8() {
    if (!has(1)) {
        good = false;
        return 0;
    }
    return data[position++];
}

uint16_t ResourceReader::u16() {
    // Separate statements fix the order, low byte first: the bytes 34 12 (hex) give 0x1234.
    uint16_t low = u8();
    uint16_t high = u8();
    return static_cast<uint16_t>(low | (high << 8));
}

uint32_t ResourceReader::u32() {
    uint32_t low = u16();
    uint32_t high = u16();
    return low | (high << 16);
}

std::string ResourceReader::text() {
    size_t length = u16();
    if (!has(length)) {
        good = false;
        return std::string();
    }
    std::string result(reinterpret_cast<const char*>(data + position), length);
    position += length;
    return result;
}
