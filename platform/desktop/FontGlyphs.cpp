#include "platform/desktop/FontGlyphs.h"

namespace desktop {

const uint16_t FONT_GLYPH_RANGES[] = {
    0x0020,
    0x00FF, // Basic Latin and Latin-1
    0x0100,
    0x017F, // Latin Extended-A
    0x2000,
    0x206F, // General Punctuation
    0x20AC,
    0x20AC, // euro sign
    0x2122,
    0x2122, // trade mark sign
    0xFFFD,
    0xFFFD, // replacement character, for broken text
    0,
};

} // namespace desktop
