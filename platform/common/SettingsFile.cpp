#include "platform/common/SettingsFile.h"

#include "platform/common/FileSystem.h"

namespace platform {

namespace {

// Two values live in the file; anything near this size is not ours.
constexpr size_t MAX_FILE_BYTES = 64 * 1024;

bool parseValue(const std::string& digits, uint32_t& value) {
    if (digits.empty() || digits.size() > 10) return false;
    uint64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > 0xFFFFFFFFull) return false;
    value = static_cast<uint32_t>(v);
    return true;
}

std::string trimmed(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

bool parseLine(const std::string& line, std::map<std::string, uint32_t>& values) {
    size_t equals = line.find('=');
    if (equals == std::string::npos) return false;
    std::string name = trimmed(line.substr(0, equals));
    if (name.empty()) return false;
    for (unsigned char c : name)
        if (c < 0x21 || c == 0x7F) return false;
    uint32_t value = 0;
    if (!parseValue(trimmed(line.substr(equals + 1)), value)) return false;
    return values.emplace(name, value).second;
}

} // namespace

bool parseSettingsText(const std::string& text, std::map<std::string, uint32_t>& values) {
    values.clear();
    bool wellFormed = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        // Like values under a registry key, each line stands alone: a damaged
        // one reads as missing and the good ones keep their values.
        if (!trimmed(line).empty() && !parseLine(line, values)) wellFormed = false;
        start = end + 1;
    }
    return wellFormed;
}

std::string formatSettingsText(const std::map<std::string, uint32_t>& values) {
    std::string text;
    for (const auto& [name, value] : values) text += name + "=" + std::to_string(value) + "\n";
    return text;
}

SettingsFile::SettingsFile(std::string path) : filePath(std::move(path)) {}

bool SettingsFile::open() {
    close();
    std::string directory = fs::parentDirectory(filePath);
    if (!fs::makeDirectories(directory) || !fs::directoryWritable(directory)) return false;
    std::string text;
    switch (fs::readWholeFile(filePath, text, MAX_FILE_BYTES)) {
    case fs::ReadResult::MISSING: break;
    case fs::ReadResult::READ: damaged = !parseSettingsText(text, values); break;
    case fs::ReadResult::UNREADABLE: damaged = true; break;
    }
    opened = true;
    return true;
}

void SettingsFile::close() {
    values.clear();
    opened = false;
    damaged = false;
}

bool SettingsFile::read(const std::string& name, uint32_t& value) const {
    if (!opened) return false;
    auto found = values.find(name);
    if (found == values.end()) return false;
    value = found->second;
    return true;
}

bool SettingsFile::write(const std::string& name, uint32_t value) {
    if (!opened) return false;
    std::map<std::string, uint32_t> next = values;
    next[name] = value;
    if (!replaceFile(next)) return false;
    values = std::move(next);
    return true;
}

bool SettingsFile::replaceFile(const std::map<std::string, uint32_t>& next) {
    if (damaged) {
        // Whatever the damaged file holds may still matter to someone; it
        // goes aside before a good file takes its place. An older copy set
        // aside before gives way to it, or no write could ever succeed again.
        if (fs::fileExists(filePath) && !fs::replaceFile(filePath, filePath + ".corrupt")) return false;
        damaged = false;
    }
    std::string temporary = filePath + ".new";
    if (!fs::writeFileDurably(temporary, formatSettingsText(next)) || !fs::replaceFile(temporary, filePath)) {
        fs::removeFile(temporary);
        return false;
    }
    return true;
}

} // namespace platform
