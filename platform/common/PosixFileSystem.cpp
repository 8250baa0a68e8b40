#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/common/FileSystem.h"

namespace platform::fs {

namespace {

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

std::string parentDirectory(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

bool makeDirectories(const std::string& directory) {
    struct stat info;
    if (stat(directory.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    std::string parent = parentDirectory(directory);
    if (parent != directory && !makeDirectories(parent)) return false;
    return mkdir(directory.c_str(), 0700) == 0 || errno == EEXIST;
}

bool directoryWritable(const std::string& directory) { return access(directory.c_str(), W_OK | X_OK) == 0; }

ReadResult readWholeFile(const std::string& path, std::string& text, size_t maxBytes) {
    // Without blocking: a pipe or a device in the file's place must not hold
    // the game before its window is even drawn. Only a regular file is ours.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? ReadResult::MISSING : ReadResult::UNREADABLE;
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
        if (text.size() > maxBytes) {
            ::close(fd);
            return ReadResult::UNREADABLE;
        }
    }
    ::close(fd);
    return ReadResult::READ;
}

bool writeNewFile(const std::string& base, const std::string& text, std::string& made) {
    // A name made afresh (O_EXCL inside mkstemp).
    std::string name = base + ".XXXXXX";
    int fd = mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        unlink(name.c_str());
        return false;
    }
    made = name;
    return true;
}

bool replaceFile(const std::string& from, const std::string& to) {
    // rename replaces a link in the file's place, never what it points to.
    if (rename(from.c_str(), to.c_str()) != 0) return false;
    // The rename itself reaches the disk with the directory.
    int directory = ::open(parentDirectory(to).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directory >= 0) {
        fsync(directory);
        ::close(directory);
    }
    return true;
}

KeepResult keepUnderName(const std::string& path, const std::string& name) {
    if (link(path.c_str(), name.c_str()) == 0) return KeepResult::KEPT;
    if (errno == ENOENT) return KeepResult::GONE;
    if (errno == EEXIST) return KeepResult::TAKEN;
        // A file system without hard links, or a directory: moved, never over
        // a kept one.
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0) return KeepResult::KEPT;
#else
    // The Node build of the scripted program has no such move, only links.
    errno = ENOSYS;
#endif
    if (errno == ENOENT) return KeepResult::GONE;
    if (errno == EEXIST) return KeepResult::TAKEN;
    return KeepResult::FAILED;
}

bool fileExists(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

void removeFile(const std::string& path) { unlink(path.c_str()); }

intptr_t lockFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) return 0;
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return 0;
    }
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    return static_cast<intptr_t>(fd) + 1; // 0 stays "no lock"
}

void unlockFile(intptr_t lock) {
    if (lock > 0) ::close(static_cast<int>(lock - 1)); // closing lets go of the lock
}

// Nothing to do: POSIX streams never translate line ends.
void useBinaryStandardStreams() {}

} // namespace platform::fs
