/*
 * Builds JSON text by appending to one string, each call returning the writer so that calls chain.
 * Values and opening brackets go through key, which writes the comma and the optional name; the
 * shared flag `first` says whether a comma is due. Nesting is not checked, so the caller pairs
 * each open with its close.
 */
#include "platform/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace platform {

JsonWriter& JsonWriter::open(const char* name, char bracket) {
    key(name);
    text += bracket;
    first = true;
    return *this;
}

JsonWriter& JsonWriter::close(char bracket) {
    text += bracket;
    // The closed container is itself an element of the one around it, so whatever follows needs a
    // comma.
    first = false;
    return *this;
}

JsonWriter& JsonWriter::number(const char* name, int64_t value) {
    key(name);
    text += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::real(const char* name, float value) {
    key(name);
    // Whole numbers go out without a fraction, 3.0f as 3, and the bound keeps the cast within
    // int64_t.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e9f) {
        text += std::to_string(static_cast<int64_t>(value));
    } else if (std::isfinite(value)) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(value));
        text += buffer;
    } else {
        text += "null";
    }
    return *this;
}

JsonWriter& JsonWriter::boolean(const char* name, bool value) {
    key(name);
    text += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null(const char* name) {
    key(name);
    text += "null";
    return *this;
}

JsonWriter& JsonWriter::string(const char* name, const std::string& value) {
    key(name);
    text += jsonString(value);
    return *this;
}

void JsonWriter::key(const char* name) {
    if (!first) text += ", ";
    first = false;
    if (name) {
        text += jsonString(name);
        text += ": ";
    }
}

std::string jsonString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

} // namespace platform
