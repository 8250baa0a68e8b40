#include <gtest/gtest.h>

#include <algorithm>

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
        {"why?", "why?"},
    };
    for (const auto& [in, out] : cases) {
        EXPECT_EQ(toWindows1252(in), out) << in;
        // Only a text that goes out unchanged fits; a '?' of its own is fine.
        bool fits = std::count(out.begin(), out.end(), '?') == std::count(in.begin(), in.end(), '?');
        EXPECT_EQ(fitsWindows1252(in), fits) << in;
    }
}
