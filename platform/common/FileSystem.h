// The few file operations the settings file and the headless runner need,
// with one side per operating system (PosixFileSystem.cpp here, the Windows
// side in platform/win32). Paths are UTF-8 text.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace platform::fs {

// The directory part of a path: "." when it has none.
std::string parentDirectory(const std::string& path);

// Creates the directory and its parents, private to the user where the
// system knows that. True when it exists as a directory afterwards.
bool makeDirectories(const std::string& directory);

// True when files can be created and replaced in the directory.
bool directoryWritable(const std::string& directory);

enum class ReadResult { MISSING,
    READ,
    UNREADABLE };

// The whole file into `text`, without waiting on whatever is in its place:
// UNREADABLE for anything but a regular file, and for one larger than
// maxBytes.
ReadResult readWholeFile(const std::string& path, std::string& text, size_t maxBytes);

// Writes `text` into a new file named `base` plus a suffix of its own,
// made exclusively (nothing planted in the directory is written through),
// and waits until it is on disk. The name made goes to `made`.
bool writeNewFile(const std::string& base, const std::string& text, std::string& made);

// Moves `from` over `to`, replacing a file (or a link) that is there, in
// one step that leaves either the old or the new file under `to`; the move
// itself is made durable as well. False when `from` does not exist.
bool replaceFile(const std::string& from, const std::string& to);

enum class KeepResult { KEPT,
    GONE,  // nothing at `path` to keep
    TAKEN, // `name` exists already and was left alone
    FAILED };

// Keeps the file at `path` also under `name`, never over a file there: as a
// second link where the system can make one (the file stays in its place),
// else by moving it.
KeepResult keepUnderName(const std::string& path, const std::string& name);

bool fileExists(const std::string& path);
void removeFile(const std::string& path);

// An advisory lock on the file at `path` (created if missing), held until
// unlockFile; 0 when it cannot be had, which the caller may go on without.
intptr_t lockFile(const std::string& path);
void unlockFile(intptr_t lock);

// Standard output and error carry exactly the bytes written to them, with
// no line-end translation, so a report is the same bytes everywhere.
void useBinaryStandardStreams();

} // namespace platform::fs
