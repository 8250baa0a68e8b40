#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/desktop/FontGlyphs.h"

namespace {

bool inFont(uint32_t c) {
    for (const uint16_t* range = desktop::FONT_GLYPH_RANGES; range[0]; range += 2)
        if (c >= range[0] && c <= range[1]) return true;
    return false;
}

// The code point starting at `at`, which moves past it.
uint32_t decodeUtf8(const std::string& text, size_t& at) {
    unsigned char lead = static_cast<unsigned char>(text[at++]);
    int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2
        : lead >= 0xC0                         ? 1
                                               : 0;
    uint32_t c = more ? lead & (0x3F >> more) : lead;
    for (; more > 0 && at < text.size(); --more) c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    return c;
}

} // namespace

TEST(FontGlyphs, TypographyOfSwedishAndEnglishText) {
    // å ä ö é Å Ä Ö, – — ‘ ’ “ ” … € ™
    for (uint32_t c : {0xE5u, 0xE4u, 0xF6u, 0xE9u, 0xC5u, 0xC4u, 0xD6u, 0x2013u, 0x2014u, 0x2018u, 0x2019u, 0x201Cu,
             0x201Du, 0x2026u, 0x20ACu, 0x2122u})
        EXPECT_TRUE(inFont(c)) << std::hex << c;
}

// Every character in the sources of the game's texts: a new text with a
// character the font lacks would show "?" in the window.
TEST(FontGlyphs, EveryCharacterOfTheGamesTexts) {
    namespace fs = std::filesystem;
    const fs::path top = DIDAVAV_SOURCE_DIR;
    std::vector<fs::path> files{top / "resources" / "didavav.rc"};
    for (const char* room : {"app", "game", "online"})
        for (const fs::directory_entry& entry : fs::directory_iterator(top / room))
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h") files.push_back(entry.path());
    ASSERT_GT(files.size(), 10u);
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        size_t at = 0;
        while (at < text.size()) {
            uint32_t c = decodeUtf8(text, at);
            if (c >= 0x80) {
                EXPECT_TRUE(inFont(c)) << file << ": U+" << std::hex << c;
            }
        }
    }
}
