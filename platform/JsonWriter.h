// The one JSON writer of the reports: the game's state report, the headless
// program's event lines and the resource viewer's listing all come out in
// the same layout (", " between members, ": " after a name). Each call adds
// a member; a null name adds a bare value, as inside an array.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

class JsonWriter {
public:
    JsonWriter& open(const char* name, char bracket);
    JsonWriter& close(char bracket);
    JsonWriter& number(const char* name, int64_t value);
    // Whole numbers without a decimal point, others with 9 digits, and
    // null for what JSON cannot hold.
    JsonWriter& real(const char* name, float value);
    JsonWriter& boolean(const char* name, bool value);
    JsonWriter& null(const char* name);
    // UTF-8 in; quotes, backslashes and control characters escaped.
    JsonWriter& string(const char* name, const std::string& value);

    std::string text;

private:
    void key(const char* name);
    bool first = true;
};

// A JSON string literal for `text`.
std::string jsonString(const std::string& text);

} // namespace platform
