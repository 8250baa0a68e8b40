// The Windows side of the file helper: wide-character paths, a durable
// write through FlushFileBuffers, and the system's replace-existing move
// (a plain rename refuses to overwrite a file there).
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>

#include "platform/common/FileSystem.h"
#include "platform/win32/WideText.h"

namespace platform::fs {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

bool isDirectory(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

} // namespace

std::string parentDirectory(const std::string& path) {
    size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) {
        // "C:name" lives in the current directory of drive C.
        if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
        return ".";
    }
    if (slash == 0) return path.substr(0, 1);
    if (slash == 2 && path[1] == ':') return path.substr(0, 3); // "C:\"
    return path.substr(0, slash);
}

bool makeDirectories(const std::string& directory) {
    std::wstring wide = win32::widen(directory);
    if (isDirectory(wide)) return true;
    if (GetFileAttributesW(wide.c_str()) != INVALID_FILE_ATTRIBUTES) return false; // a file of that name
    std::string parent = parentDirectory(directory);
    bool root = parent == directory || (!directory.empty() && isSeparator(directory.back()));
    if (!root && !makeDirectories(parent)) return false;
    return CreateDirectoryW(wide.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

bool directoryWritable(const std::string& directory) {
    // Access rights on Windows are lists, not bits: the honest answer is to
    // try. The probe file is deleted when its handle closes.
    std::wstring probe = win32::widen(directory) + L"\\.didavav-probe";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
        FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

ReadResult readWholeFile(const std::string& path, std::string& text, size_t maxBytes) {
    HANDLE file = CreateFileW(win32::widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? ReadResult::MISSING : ReadResult::UNREADABLE;
    }
    // Only a regular file is ours: a device or pipe in its place is not read.
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return ReadResult::UNREADABLE;
    }
    text.clear();
    char buffer[4096];
    ReadResult result = ReadResult::READ;
    for (;;) {
        DWORD n = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &n, nullptr)) {
            result = ReadResult::UNREADABLE;
            break;
        }
        if (n == 0) break;
        text.append(buffer, n);
        if (text.size() > maxBytes) {
            result = ReadResult::UNREADABLE;
            break;
        }
    }
    CloseHandle(file);
    return result;
}

bool writeNewFile(const std::string& base, const std::string& text, std::string& made) {
    // CREATE_NEW never opens what is there, a link included: the name is ours.
    HANDLE file = INVALID_HANDLE_VALUE;
    std::string name;
    LARGE_INTEGER seed;
    QueryPerformanceCounter(&seed);
    uint32_t state = static_cast<uint32_t>(seed.QuadPart) ^ GetCurrentProcessId();
    for (int attempt = 0; attempt < 100 && file == INVALID_HANDLE_VALUE; ++attempt) {
        state = state * 1664525u + 1013904223u;
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, ".%08x", state);
        name = base + suffix;
        file = CreateFileW(win32::widen(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < text.size()) {
        DWORD n = 0;
        DWORD chunk = static_cast<DWORD>(text.size() - done > 0x10000000 ? 0x10000000 : text.size() - done);
        ok = WriteFile(file, text.data() + done, chunk, &n, nullptr) && n > 0;
        done += n;
    }
    ok = FlushFileBuffers(file) && ok;
    ok = CloseHandle(file) && ok;
    if (!ok) {
        DeleteFileW(win32::widen(name).c_str());
        return false;
    }
    made = name;
    return true;
}

bool replaceFile(const std::string& from, const std::string& to) {
    return MoveFileExW(win32::widen(from).c_str(), win32::widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

KeepResult keepUnderName(const std::string& path, const std::string& name) {
    std::wstring from = win32::widen(path), to = win32::widen(name);
    if (CreateHardLinkW(to.c_str(), from.c_str(), nullptr)) return KeepResult::KEPT;
    DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return KeepResult::GONE;
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return KeepResult::TAKEN;
    // No hard links there (FAT), or a directory: moved, never over a kept one.
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) return KeepResult::KEPT;
    error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return KeepResult::GONE;
    if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return KeepResult::TAKEN;
    return KeepResult::FAILED;
}

intptr_t lockFile(const std::string& path) {
    // Opened without sharing the right to delete it, and locked as a whole.
    HANDLE file = CreateFileW(win32::widen(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 0;
    if (GetFileType(file) != FILE_TYPE_DISK) {
        CloseHandle(file);
        return 0;
    }
    OVERLAPPED whole{};
    LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole);
    return reinterpret_cast<intptr_t>(file);
}

void unlockFile(intptr_t lock) {
    if (lock) CloseHandle(reinterpret_cast<HANDLE>(lock)); // closing lets go of the lock
}

bool fileExists(const std::string& path) { return GetFileAttributesW(win32::widen(path).c_str()) != INVALID_FILE_ATTRIBUTES; }

void removeFile(const std::string& path) { DeleteFileW(win32::widen(path).c_str()); }

void useBinaryStandardStreams() {
    std::fflush(stdout);
    std::fflush(stderr);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
}

} // namespace platform::fs
