#include <gtest/gtest.h>

#include "online/Windows1252.h"

TEST(Windows1252, ConvertsUtf8AndMarksWhatItCannotHold) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain@example.se", "plain@example.se"},
        {"Åsa Öberg ÿ", "\xC5sa \xD6"
                        "berg \xFF"},
        {"\u00A0", "\xA0"},
        {"€ – „“ Ÿ ž", "\x80 \x96 \x84\x93 \x9F \x9E"},
        {"日本 😀", "?? ?"},
        {"\u0081", "?"},    // a control the code page does not carry
        {"a\xC3", "a?"},    // cut short
        {"\xC3(", "?("},    // not followed by a continuation byte
        {"\xC0\xAF", "??"}, // overlong
        {"\xFF\xFE", "??"},
        {std::string("ab\0cd", 5), "ab"}, // the text ends at a NUL
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(toWindows1252(in), out) << in;
}
