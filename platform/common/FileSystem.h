// The few file operations the settings file and the headless runner need,
// with one side per operating system (PosixFileSystem.cpp here, the Windows
// side in platform/win32). Paths are UTF-8 text.
#pragma once
#include <cstddef>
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

// The whole file into `text`; UNREADABLE also when it is larger than maxBytes.
ReadResult readWholeFile(const std::string& path, std::string& text, size_t maxBytes);

// Creates or truncates the file, writes `text` and waits until it is on disk.
bool writeFileDurably(const std::string& path, const std::string& text);

// Moves `from` over `to`, replacing a file that is there, in one step that
// leaves either the old or the new file under `to`; the move itself is made
// durable as well. False when `from` does not exist.
bool replaceFile(const std::string& from, const std::string& to);

bool fileExists(const std::string& path);
void removeFile(const std::string& path);

// Standard output and error carry exactly the bytes written to them, with
// no line-end translation, so a report is the same bytes everywhere.
void useBinaryStandardStreams();

} // namespace platform::fs
