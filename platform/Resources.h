// The program's resources: bytes found by type and id inside the program,
// as in a Windows module. The table is generated at build time from
// resources/didavav.rc and linked into every program and test.
#pragma once
#include <cstdint>

namespace platform {

enum class ResourceType : uint16_t {
    CURSOR = 1,   // our cursor format (tools/rescomp documents it)
    BITMAP = 2,   // a bitmap without its file header: BITMAPINFOHEADER, colours, rows
    MENU = 4,     // our menu template format
    DIALOG = 5,   // our dialog template format
    RCDATA = 10,  // raw data: the image format
    WAVE = 0x100, // a RIFF WAVE image
};

struct ResourceBytes {
    const uint8_t* data = nullptr;
    uint32_t size = 0;
};

// Finds resource `id` of `type`. The bytes belong to the program image and
// live as long as the process; they are never freed.
bool findResource(ResourceType type, int id, ResourceBytes& out);

// The table entry by entry, in its fixed order, so that a digest can tell
// whether two programs carry the same resources.
uint32_t resourceCount();
bool resourceAt(uint32_t index, ResourceType& type, int& id, ResourceBytes& out);

} // namespace platform
