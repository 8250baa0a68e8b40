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
    // Our names are plain ASCII; anything else (a stray byte-order mark
    // inside the file among them) is not a line of ours.
    for (unsigned char c : name)
        if (c < 0x21 || c > 0x7E) return false;
    uint32_t value = 0;
    if (!parseValue(trimmed(line.substr(equals + 1)), value)) return false;
    return values.emplace(name, value).second;
}

// The values in the file now; false when it is damaged (they are then
// whatever its good lines hold).
bool loadValues(const std::string& path, std::map<std::string, uint32_t>& values) {
    std::string text;
    values.clear();
    switch (fs::readWholeFile(path, text, MAX_FILE_BYTES)) {
    case fs::ReadResult::MISSING: return true;
    case fs::ReadResult::READ: return parseSettingsText(text, values);
    case fs::ReadResult::UNREADABLE: return false;
    }
    return false;
}

// Held while the file is read, changed and replaced. Advisory: a lock that
// cannot be had (a foreign file in its place) does not stop the game from
// keeping its settings.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) : lock(fs::lockFile(path)) {}
    ~WriteLock() { fs::unlockFile(lock); }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    intptr_t lock = 0;
};

// Keeps the damaged file at `path` under the first free name "<path>.corrupt",
// "<path>.corrupt.2", ... A second link keeps it without taking it away, so a
// settings file stays in place until the new one replaces it; where links
// cannot be made it is moved, never over a kept one. True when it is kept,
// or was gone already.
bool keepAside(const std::string& path) {
    for (int n = 1; n <= 1000; ++n) {
        std::string name = path + ".corrupt" + (n == 1 ? std::string() : "." + std::to_string(n));
        switch (fs::keepUnderName(path, name)) {
        case fs::KeepResult::KEPT:
        case fs::KeepResult::GONE: return true;
        case fs::KeepResult::TAKEN: continue;
        case fs::KeepResult::FAILED: return false;
        }
    }
    return false;
}

} // namespace

bool parseSettingsText(const std::string& text, std::map<std::string, uint32_t>& values) {
    values.clear();
    bool wellFormed = true;
    // Editors on some systems begin a saved UTF-8 file with a byte-order mark.
    size_t start = text.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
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
    // A damaged file still gives its good lines; it is kept aside when a
    // write finds it still damaged.
    loadValues(filePath, values);
    opened = true;
    return true;
}

void SettingsFile::close() {
    values.clear();
    opened = false;
}

bool SettingsFile::read(const std::string& name, uint32_t& value) const {
    if (!opened) return false;
    auto found = values.find(name);
    if (found == values.end()) return false;
    value = found->second;
    return true;
}

template <typename Change>
bool SettingsFile::update(Change change) {
    if (!opened) return false;
    WriteLock lock(filePath + ".lock");
    std::map<std::string, uint32_t> now;
    bool damagedNow = !loadValues(filePath, now);
    // A file damaged since it was opened holds nothing we can trust more
    // than what we read at the start.
    if (damagedNow) now = values;
    change(now);
    // Only the file as it is now is kept aside: another copy may have
    // replaced a damaged one meanwhile.
    if (!replaceFile(now, damagedNow)) return false;
    values = std::move(now);
    return true;
}

bool SettingsFile::write(const std::string& name, uint32_t value) {
    return update([&](std::map<std::string, uint32_t>& now) { now[name] = value; });
}

bool SettingsFile::add(const std::string& name, uint32_t amount) {
    return update([&](std::map<std::string, uint32_t>& now) { now[name] += amount; });
}

bool SettingsFile::replaceFile(const std::map<std::string, uint32_t>& next, bool keepOldAside) {
    return replaceFileContents(filePath, formatSettingsText(next), keepOldAside);
}

bool makeDirectoryPath(const std::string& directory) { return fs::makeDirectories(directory); }

bool replaceFileContents(const std::string& path, const std::string& text, bool keepOldAside) {
    // A name made afresh: nothing planted in the directory can turn this
    // write into one through a link.
    std::string temporary;
    if (!fs::writeNewFile(path, text, temporary)) return false;
    // Whatever the damaged file holds may still matter to someone: it is
    // kept, and only then replaced.
    bool ok = !keepOldAside || keepAside(path);
    if (!ok || !fs::replaceFile(temporary, path)) {
        fs::removeFile(temporary);
        return false;
    }
    return true;
}

} // namespace platform
