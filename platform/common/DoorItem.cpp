/*
 * Writes door items as compact bytes and reads them back. The SHAPES table decides for each tag
 * how many fields and whether a text follow; appendTo, readFrom and the comparison all go by it,
 * so the bytes carry no field count. Numbers pass through zigzag and then the varint coding, and
 * reading undoes the two in reverse order.
 */
#include "platform/common/DoorItem.h"

namespace platform {

namespace {

struct Shape {
    uint8_t fields;
    bool text;
};

// Indexed by tag; 0 is no tag.
constexpr Shape SHAPES[] = {
    {0, false}, // none
    {1, false}, // TIME
    {1, false}, // CALENDAR
    {1, false}, // PEEK
    {4, false}, // GET
    {2, false}, // KEY
    {1, false}, // FOCUS
    {1, false}, // WINDOW_CREATED
    {3, false}, // WINDOW_CALL
    {0, false}, // DISPATCH_DONE
    {0, false}, // DEFAULT_DONE
    {1, false}, // DIALOG_BEGIN
    {4, false}, // DIALOG_CALL
    {1, false}, // DIALOG_END
    {0, true},  // DIALOG_TEXT
    {1, false}, // MESSAGE_BOX
    {1, false}, // SETTINGS_OPEN
    {2, false}, // SETTINGS_READ
    {1, false}, // SETTINGS_WRITE
    {2, false}, // SETTINGS_ADD
    {1, false}, // SOUND_DEVICE
    {1, false}, // SOUND_BUFFER
    {1, false}, // SOUND_OK
    {2, false}, // SOUND_STATUS
    {4, true},  // HTTP_EXCHANGE
    {1, false}, // PROCESSOR
    {1, false}, // BACK_BUFFER
    {1, false}, // REDUCED_MOTION
    {1, false}, // REPEAT
};
// Fails the build when a tag is added without its row. It checks only the number of rows, so their
// order must be kept equal to the enum's by hand.
static_assert(sizeof SHAPES / sizeof SHAPES[0] == static_cast<size_t>(DoorTag::LAST) + 1);

// Seven bits per byte, lowest first, with the top bit set on all but the last: 300 becomes AC 02.
void putVarint(std::vector<uint8_t>& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<uint8_t>(value | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<uint8_t>(value));
}

// Moves at past each byte it reads, even when it then fails on a cut or oversized number.
bool getVarint(const uint8_t* data, size_t size, size_t& at, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 64; shift += 7) {
        if (at >= size) return false;
        uint8_t byte = data[at++];
        // The tenth byte may only hold the top bit of 64.
        if (shift == 63 && byte > 1) return false;
        value |= static_cast<uint64_t>(byte & 0x7F) << shift;
        if (!(byte & 0x80)) return true;
    }
    return false;
}

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Values from -64 to 63 therefore fit one byte.
uint64_t zigzag(int64_t value) { return (static_cast<uint64_t>(value) << 1) ^ static_cast<uint64_t>(value >> 63); }
int64_t unzigzag(uint64_t value) { return static_cast<int64_t>(value >> 1) ^ -static_cast<int64_t>(value & 1); }

} // namespace

// The tag indexes the table unchecked, so it must lie between 0 and LAST; readFrom tests the byte
// before asking.
int DoorItem::fieldCount(DoorTag tag) { return SHAPES[static_cast<size_t>(tag)].fields; }
bool DoorItem::hasText(DoorTag tag) { return SHAPES[static_cast<size_t>(tag)].text; }

// KEY with 65 and -1 gives 05 82 01 01. A text must stay within MAX_TEXT_BYTES for readFrom to
// accept it again.
void DoorItem::appendTo(std::vector<uint8_t>& out) const {
    out.push_back(static_cast<uint8_t>(tag));
    for (int i = 0; i < fieldCount(tag); ++i) putVarint(out, zigzag(fields[i]));
    if (hasText(tag)) {
        putVarint(out, text.size());
        out.insert(out.end(), text.begin(), text.end());
    }
}

bool DoorItem::readFrom(const uint8_t* data, size_t size, size_t& at, DoorItem& out) {
    if (at >= size) return false;
    uint8_t tag = data[at++];
    if (tag == 0 || tag > static_cast<uint8_t>(DoorTag::LAST)) return false;
    out.tag = static_cast<DoorTag>(tag);
    // Clears what an earlier item left in a reused out, including fields this tag does not have.
    for (int i = 0; i < MAX_FIELDS; ++i) out.fields[i] = 0;
    for (int i = 0; i < fieldCount(out.tag); ++i) {
        uint64_t value = 0;
        if (!getVarint(data, size, at, value)) return false;
        out.fields[i] = unzigzag(value);
    }
    out.text.clear();
    if (hasText(out.tag)) {
        uint64_t length = 0;
        // Compared with the bytes left instead of adding length to at, since a huge length could
        // wrap that sum.
        if (!getVarint(data, size, at, length) || length > MAX_TEXT_BYTES || length > size - at) return false;
        out.text.assign(reinterpret_cast<const char*>(data + at), static_cast<size_t>(length));
        at += static_cast<size_t>(length);
    }
    return true;
}

// Fields and text that the tag does not use are ignored, as they are never written either.
bool DoorItem::operator==(const DoorItem& other) const {
    if (tag != other.tag) return false;
    for (int i = 0; i < fieldCount(tag); ++i)
        if (fields[i] != other.fields[i]) return false;
    return !hasText(tag) || text == other.text;
}

} // namespace platform
