#include "platform/common/SettingsFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

std::string directoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// mkdir -p, with the private permissions a settings directory wants.
bool makeDirectories(const std::string& directory) {
    struct stat info;
    if (stat(directory.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    std::string parent = directoryOf(directory);
    if (parent != directory && !makeDirectories(parent)) return false;
    return mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST;
}

enum class ReadResult { MISSING,
    READ,
    UNREADABLE };

ReadResult readWholeFile(const std::string& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? ReadResult::MISSING : ReadResult::UNREADABLE;
    text.clear();
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return ReadResult::UNREADABLE;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<size_t>(n));
        if (text.size() > MAX_FILE_BYTES) {
            ::close(fd);
            return ReadResult::UNREADABLE;
        }
    }
    ::close(fd);
    return ReadResult::READ;
}

bool writeAll(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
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
    std::string directory = directoryOf(filePath);
    if (!makeDirectories(directory) || access(directory.c_str(), W_OK | X_OK) != 0) return false;
    std::string text;
    switch (readWholeFile(filePath, text)) {
    case ReadResult::MISSING: break;
    case ReadResult::READ: damaged = !parseSettingsText(text, values); break;
    case ReadResult::UNREADABLE: damaged = true; break;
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
        // goes aside before a good file takes its place.
        if (rename(filePath.c_str(), (filePath + ".corrupt").c_str()) != 0 && errno != ENOENT) return false;
        damaged = false;
    }
    return replaceFileContents(filePath, formatSettingsText(next));
}

bool makeDirectoryPath(const std::string& directory) { return makeDirectories(directory); }

bool replaceFileContents(const std::string& path, const std::string& text) {
    std::string temporary = path + ".new";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    // The rename itself reaches the disk with the directory.
    int directory = ::open(directoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        ::close(directory);
    }
    return true;
}

} // namespace platform
