// Reading a submitted score form the way the server does: the fields in
// the order they came, each scrambled value turned back into its text.
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using FormFields = std::vector<std::pair<std::string, std::string>>;

inline FormFields splitForm(const std::string& body) {
    FormFields fields;
    size_t at = 0;
    while (at <= body.size()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(at, end - at);
        size_t equals = pair.find('=');
        fields.emplace_back(pair.substr(0, equals), equals == std::string::npos ? std::string() : pair.substr(equals + 1));
        at = end + 1;
    }
    return fields;
}

// Upper-case hex pairs XOR the key back into bytes. "<bad>" when the text
// is not upper-case hexadecimal of even length.
inline std::string unscramble(const std::string& hex, const std::array<uint8_t, 8>& key) {
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                                                           : -1; };
    if (hex.size() % 2) return "<bad>";
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return "<bad>";
        out += static_cast<char>((high << 4 | low) ^ key[(i / 2) % 8]);
    }
    return out;
}

// The field names in the order the server expects them.
inline const std::vector<std::string>& formFieldNames() {
    static const std::vector<std::string> names = {"f1", "f2", "f3", "f4", "f5", "f5b", "f6", "f7", "f8", "f9", "fa", "fb"};
    return names;
}
