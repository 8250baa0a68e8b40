/*
 * Reads a menu tree by recursion, one readItems() call for each list of items. Any failure clears
 * the whole menu, so callers get a complete tree or an empty one.
 */
#include "app/MenuTemplate.h"

#include "app/ResourceReader.h"
#include "platform/Resources.h"

namespace {

// Menus nest two deep in practice; the limit only keeps damaged data from
// recursing without end.
constexpr int MAX_DEPTH = 8;

bool readItems(ResourceReader& reader, int depth, std::vector<platform::MenuItem>& items) {
    uint16_t count = reader.u16();
    for (uint16_t i = 0; i < count && reader.ok(); ++i) {
        platform::MenuItem item;
        uint8_t flags = reader.u8();
        item.id = reader.u16();
        item.text = reader.text();
        item.popup = (flags & 1) != 0;
        // The top level is depth 0, so lists can be read down to depth 8 and a popup found there
        // is refused. The depth test comes first and stops the recursion.
        if (item.popup && (depth >= MAX_DEPTH || !readItems(reader, depth + 1, item.items))) return false;
        items.push_back(std::move(item));
    }
    // Also catches a failed count, which reads as 0 and skips the loop; a true count of 0 is
    // valid.
    return reader.ok();
}

} // namespace

bool parseMenuTemplate(const uint8_t* data, size_t size, std::vector<platform::MenuItem>& menu) {
    menu.clear();
    ResourceReader reader(data, size);
    if (!readItems(reader, 0, menu) || !reader.atEnd()) {
        menu.clear();
        return false;
    }
    return true;
}

bool loadMenuResource(int id, std::vector<platform::MenuItem>& menu) {
    platform::ResourceBytes bytes;
    if (!platform::findResource(platform::ResourceType::MENU, id, bytes)) {
        menu.clear();
        return false;
    }
    return parseMenuTemplate(bytes.data, bytes.size, menu);
}
