// Reads the little-endian fields of our menu, dialog and cursor resources
// without ever stepping outside the bytes: a read past the end fails and
// every later read fails too, so a parser checks `ok()` once at the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

class ResourceReader {
public:
    ResourceReader(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}

    uint8_t u8();
    uint16_t u16();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32();
    // A u16 length followed by that many bytes of UTF-8.
    std::string text();
    // Whether `count` more bytes exist (for loops whose count comes from the data).
    bool has(size_t count) const { return good && size - position >= count; }

    bool ok() const { return good; }
    bool atEnd() const { return good && position == size; }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
    bool good = true;
};
