#include "platform/common/SettingsFile.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    // Without blocking: a pipe or a device in the file's place must not hold
    // the game before its window is even drawn. Only a regular file is ours.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT ? ReadResult::MISSING : ReadResult::UNREADABLE;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return ReadResult::UNREADABLE;
    }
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

// The values in the file now; false when it is damaged (they are then
// whatever its good lines hold).
bool loadValues(const std::string& path, std::map<std::string, uint32_t>& values) {
    std::string text;
    values.clear();
    switch (readWholeFile(path, text)) {
    case ReadResult::MISSING: return true;
    case ReadResult::READ: return parseSettingsText(text, values);
    case ReadResult::UNREADABLE: return false;
    }
    return false;
}

// Held while the file is read, changed and replaced. Advisory: a lock that
// cannot be had (a foreign file in its place) does not stop the game from
// keeping its settings.
class WriteLock {
public:
    explicit WriteLock(const std::string& path) {
        fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
        if (fd < 0) return;
        struct stat info;
        if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            fd = -1;
            return;
        }
        while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
        }
    }
    ~WriteLock() {
        if (fd >= 0) ::close(fd); // closing lets go of the lock
    }
    WriteLock(const WriteLock&) = delete;
    WriteLock& operator=(const WriteLock&) = delete;

private:
    int fd = -1;
};

// Moves `from` to `to` unless `to` exists. The Node build of the scripted
// program has no such move (only links), and reports it as missing.
int moveWithoutReplacing(const char* from, const char* to) {
#ifdef RENAME_NOREPLACE
    return renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#else
    (void)from, (void)to;
    errno = ENOSYS;
    return -1;
#endif
}

// Keeps the damaged file at `path` under the first free name "<path>.corrupt",
// "<path>.corrupt.2", ... A hard link keeps it without taking it away, so a
// settings file stays in place until the new one replaces it; where links
// cannot be made it is moved, never over a kept one. True when it is kept,
// or was gone already.
bool keepAside(const std::string& path) {
    bool linksWork = true;
    for (int n = 1; n <= 1000; ++n) {
        std::string name = path + ".corrupt" + (n == 1 ? std::string() : "." + std::to_string(n));
        int result = linksWork ? link(path.c_str(), name.c_str()) : moveWithoutReplacing(path.c_str(), name.c_str());
        if (result == 0) return true;
        if (errno == ENOENT) return true;
        if (errno == EEXIST) continue;
        if (!linksWork) return false;
        linksWork = false; // a file system without hard links, or a directory
        --n;
    }
    return false;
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
    std::string directory = directoryOf(filePath);
    if (!makeDirectories(directory) || access(directory.c_str(), W_OK | X_OK) != 0) return false;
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

bool makeDirectoryPath(const std::string& directory) { return makeDirectories(directory); }

bool replaceFileContents(const std::string& path, const std::string& text, bool keepOldAside) {
    // A name made afresh (O_EXCL inside mkstemp): nothing planted in the
    // directory can turn this write into one through a link.
    std::string temporary = path + ".XXXXXX";
    int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    // Whatever the damaged file holds may still matter to someone: it is
    // kept, and only then replaced.
    if (ok && keepOldAside) ok = keepAside(path);
    // rename replaces a link in the file's place, never what it points to.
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
