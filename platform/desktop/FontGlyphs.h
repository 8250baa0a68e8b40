// The characters the ImGui font is built with. ImGui draws "?" for anything
// else, so this covers every character of the game's texts and the usual
// ones of Swedish and English text from outside (a server's answer, a
// player's name): Latin-1, Latin Extended-A, the dashes, quotes and ellipsis
// of General Punctuation, the euro sign and the trade mark sign.
#pragma once
#include <cstdint>

namespace desktop {

// First and last character of each range, in pairs, ending with 0 as
// ImGui wants them.
extern const uint16_t FONT_GLYPH_RANGES[];

} // namespace desktop
