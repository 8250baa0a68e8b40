/*
 * Turns the bytes of a cursor resource into a platform::CursorImage. The output is emptied first
 * and its size and hot spot are filled in last, so a failed parse leaves no half-read cursor.
 */
#include "app/CursorResource.h"

#include "app/ResourceReader.h"
#include "platform/Resources.h"

bool parseCursorResource(const uint8_t* data, size_t size, platform::CursorImage& cursor) {
    cursor = platform::CursorImage();
    ResourceReader reader(data, size);
    int width = reader.u16();
    int height = reader.u16();
    int hotX = reader.u16();
    int hotY = reader.u16();
    // Widened before multiplying, since two u16 sizes can overflow an int. A 32 x 32 cursor needs
    // 4096 bytes.
    size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (!reader.ok() || width == 0 || height == 0 || width > 256 || height > 256 || !reader.has(bytes)) return false;
    // Positions count from 0, so in a width of 32 the last valid hotX is 31.
    if (hotX >= width || hotY >= height) return false;
    cursor.rgba.resize(bytes);
    for (size_t i = 0; i < bytes; ++i) cursor.rgba[i] = reader.u8();
    // Bytes left over count as damage, so the pixels already copied are dropped again.
    if (!reader.atEnd()) {
        cursor = platform::CursorImage();
        return false;
    }
    cursor.width = width;
    cursor.height = height;
    cursor.hotX = hotX;
    cursor.hotY = hotY;
    return true;
}

bool loadCursorResource(int id, platform::CursorImage& cursor) {
    platform::ResourceBytes bytes;
    if (!platform::findResource(platform::ResourceType::CURSOR, id, bytes)) {
        cursor = platform::CursorImage();
        return false;
    }
    return parseCursorResource(bytes.data, bytes.size, cursor);
}
