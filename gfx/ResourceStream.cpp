/*
 * Presents a resource, a whole file or memory held by the caller as one byte array with a read
 * position. Whichever source is opened, release drops the former data first. matchMagic and
 * readU16 move the position only on success, so a failed read can be tried again at the same
 * place.
 */
#include "gfx/ResourceStream.h"

#include <cstdio>
#include <cstring>

#include "platform/Resources.h"

ResourceStream::~ResourceStream() { release(); }

void ResourceStream::release() {
    if (!fromResource) delete[] data;
    data = nullptr;
    // Back to true, so that borrowed bytes set next are not deleted.
    fromResource = true;
    size = 0;
    position = 0;
}

bool ResourceStream::open(const ResourceName& resourceName) {
    name = resourceName;
    platform::ResourceBytes bytes;
    if (!resourceName.isText && platform::findResource(platform::ResourceType::RCDATA, resourceName.id, bytes)) {
        release();
        if (!bytes.data || bytes.size > INT32_MAX) return false;
        data = bytes.data;
        size = static_cast<int32_t>(bytes.size);
        return true;
    }
    if (!resourceName.isText) return false;

    std::FILE* file = std::fopen(resourceName.text.c_str(), "rb");
    if (!file) return false;
    // Stays -1 when the seek fails, which the size check then refuses like an empty file.
    long fileSize = -1;
    if (std::fseek(file, 0, SEEK_END) == 0) fileSize = std::ftell(file);
    if (fileSize <= 0 || fileSize > INT32_MAX || std::fseek(file, 0, SEEK_SET) != 0) {
        std::fclose(file);
        return false;
    }
    uint8_t* bytesRead = new uint8_t[static_cast<size_t>(fileSize)];
    bool readAll = std::fread(bytesRead, 1, static_cast<size_t>(fileSize), file) == static_cast<size_t>(fileSize);
    bool closed = std::fclose(file) == 0;
    if (!readAll || !closed) {
        delete[] bytesRead;
        return false;
    }
    // The old data goes only after a complete read: a file that fails leaves the earlier bytes and
    // position in place, though name has already changed.
    release();
    data = bytesRead;
    fromResource = false;
    size = static_cast<int32_t>(fileSize);
    return true;
}

void ResourceStream::openMemory(const uint8_t* bytes, int32_t byteCount) {
    release();
    data = bytes;
    size = bytes && byteCount > 0 ? byteCount : 0;
}

bool ResourceStream::matchMagic(const char* text) {
    size_t length = std::strlen(text) + 1; // with its zero byte
    if (!data || static_cast<size_t>(remaining()) < length) return false;
    if (std::memcmp(data + position, text, length) != 0) return false;
    position += static_cast<int32_t>(length);
    return true;
}

uint16_t ResourceStream::readU16() {
    if (!data || remaining() < 2) return 0;
    // High byte first: 1 then 44 gives 1 * 256 + 44 = 300.
    uint16_t v = static_cast<uint16_t>(data[position] * 256 + data[position + 1]);
    position += 2;
    return v;
}

const uint8_t* ResourceStream::cursor() const { return data ? data + position : nullptr; }

void ResourceStream::skip(int32_t n) {
    if (n < 0) return;
    // Compares before adding, so a huge n can't overflow position; with 5 bytes left, skip(9)
    // moves 5.
    position += n < remaining() ? n : remaining();
}
