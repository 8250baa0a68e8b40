/*
 * Serializes menus, dialogs and cursors into flat byte strings with no padding. The small put
 * functions append little-endian numbers and length-prefixed texts, and the encoders call them in
 * a fixed field order. Lists carry a count in front, and no field is tagged, so the order of calls
 * is the format itself.
 */
#include "tools/rescomp/TemplateEncoder.h"

namespace {

void put8(std::vector<uint8_t>& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
// Low byte first: 0x1234 is written as 34 12. Higher bits are dropped.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    put8(out, v);
    put8(out, v >> 8);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
// The length counts UTF-8 bytes, not characters, so "å" has length 2. No terminating zero follows.
void putText(std::vector<uint8_t>& out, const std::string& text) {
    put16(out, static_cast<uint32_t>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}

// Writes the tree depth first: a popup's own counted list comes right after its text, before its
// next sibling. The flag byte tells whether such a list follows.
void putItems(std::vector<uint8_t>& out, const std::vector<MenuEntry>& items) {
    put16(out, static_cast<uint32_t>(items.size()));
    for (const MenuEntry& item : items) {
        put8(out, item.popup ? 1 : 0);
        put16(out, item.id);
        putText(out, item.text);
        if (item.popup) putItems(out, item.items);
    }
}

} // namespace

std::vector<uint8_t> encodeMenu(const std::vector<MenuEntry>& items) {
    std::vector<uint8_t> out;
    putItems(out, items);
    return out;
}

std::vector<uint8_t> encodeDialog(const DialogEntry& dialog) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint32_t>(dialog.width));
    put16(out, static_cast<uint32_t>(dialog.height));
    put8(out, dialog.systemMenu ? 1 : 0);
    put8(out, static_cast<uint32_t>(dialog.fontPoints));
    putText(out, dialog.fontName);
    putText(out, dialog.caption);
    put16(out, static_cast<uint32_t>(dialog.controls.size()));
    for (const ControlEntry& c : dialog.controls) {
        put8(out, c.kind);
        // The mask keeps negative values in two's complement, so the id -1 is written as 0xFFFF.
        put16(out, static_cast<uint32_t>(c.id) & 0xFFFF);
        put16(out, static_cast<uint32_t>(c.x) & 0xFFFF);
        put16(out, static_cast<uint32_t>(c.y) & 0xFFFF);
        put16(out, static_cast<uint32_t>(c.width) & 0xFFFF);
        put16(out, static_cast<uint32_t>(c.height) & 0xFFFF);
        put32(out, c.style);
        putText(out, c.text);
    }
    return out;
}

// The pixels follow the four 16-bit header fields without a length of their own; their size
// follows from width * height * 4.
std::vector<uint8_t> encodeCursor(int width, int height, int hotX, int hotY, const std::vector<uint8_t>& rgba) {
    std::vector<uint8_t> out;
    put16(out, static_cast<uint32_t>(width));
    put16(out, static_cast<uint32_t>(height));
    put16(out, static_cast<uint32_t>(hotX));
    put16(out, static_cast<uint32_t>(hotY));
    out.insert(out.end(), rgba.begin(), rgba.end());
    return out;
}
