// Reads one resource (or, for a text name, a file) as a sequence of bytes.
// Every read is bounded by the data: a short resource or file never makes
// a reader step outside it.
#pragma once
#include <cstdint>

#include "gfx/ResourceName.h"

class ResourceStream {
public:
    ResourceStream() = default;
    ~ResourceStream();
    ResourceStream(const ResourceStream&) = delete;
    ResourceStream& operator=(const ResourceStream&) = delete;

    // The raw-data resource `name`, or, when there is none and the name is
    // a text, the file at that path. An empty file does not open.
    bool open(const ResourceName& name);
    // Reads bytes that someone else keeps alive, as a resource is read.
    void openMemory(const uint8_t* bytes, int32_t byteCount);

    // When the next bytes are `text` and a zero byte: skips them, true.
    bool matchMagic(const char* text);
    // Big-endian; 0 (and no move) when fewer than two bytes are left.
    uint16_t readU16();
    // The byte at position; null without data.
    const uint8_t* cursor() const;
    // Moves on by n bytes, never past the end.
    void skip(int32_t n);
    int32_t remaining() const { return size - position; }

    ResourceName name = 0;
    // The data belongs to the program (or to whoever called openMemory)
    // and is never freed by the stream.
    bool fromResource = true;
    int32_t position = 0;
    int32_t size = 0;
    const uint8_t* data = nullptr;

private:
    void release();
};
