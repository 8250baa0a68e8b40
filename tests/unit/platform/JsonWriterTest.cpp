/*
 * Checks the text JsonWriter builds: string escapes, the form of floats, and the commas between
 * members. Calls chain on one writer and the result is read from its text field; a null name gives
 * a value without a key.
 */
#include "platform/JsonWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using platform::JsonWriter;

// The explicit lengths keep the zero byte inside the string. 0x7f is not escaped, as JSON asks
// that only below 0x20.
TEST(JsonWriterTest, StringsAreEscaped) {
    struct Case {
        std::string text, json;
    } cases[] = {
        {"", "\"\""},
        {"Poäng", "\"Poäng\""},
        {"a \"b\" \\ c", "\"a \\\"b\\\" \\\\ c\""},
        {"line\nfeed\r\ttab", "\"line\\nfeed\\r\\ttab\""},
        {std::string("\x01\x1f", 2) + "\x7f", "\"\\u0001\\u001f\x7f\""},
        {std::string("nul\0x", 5), "\"nul\\u0000x\""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::jsonString(c.text), c.json) << c.text;
}

// Nine significant digits, as in 0.100000001, are enough to read the same float back.
TEST(JsonWriterTest, RealsAreWholeWhereTheyCanBeAndNullWhereJsonCannotHoldThem) {
    struct Case {
        float value;
        const char* json;
    } cases[] = {
        {0.0f, "0"},
        {-370.0f, "-370"},
        {2.5f, "2.5"},
        {0.1f, "0.100000001"},
        {3e9f, "3e+09"},
        {std::numeric_limits<float>::infinity(), "null"},
        {std::nanf(""), "null"},
    };
    for (const Case& c : cases) {
        JsonWriter json;
        EXPECT_EQ(json.real(nullptr, c.value).text, c.json) << c.value;
    }
}

TEST(JsonWriterTest, MembersAndNestedValuesAreSeparatedOnce) {
    JsonWriter json;
    // The empty list adds no comma inside itself, yet "cells" after it still gets one.
    json.open(nullptr, '{').number("pass", 3).open("list", '[').close(']').open("cells", '[');
    json.number(nullptr, 1).boolean(nullptr, true).null(nullptr).close(']');
    json.open("tv", '{').string("say", "hi").close('}').close('}');
    EXPECT_EQ(json.text, "{\"pass\": 3, \"list\": [], \"cells\": [1, true, null], \"tv\": {\"say\": \"hi\"}}");
}
