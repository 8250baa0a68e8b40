// The Windows side of the file helper: wide-character paths, a durable
// write through FlushFileBuffers, and the system's replace-existing move
// (a plain rename refuses to overwrite a file there).
#include <windows.h>

#include <fcntl.h>
#include <io.h>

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

bool writeFileDurably(const std::string& path, const std::string& text) {
    HANDLE file = CreateFileW(win32::widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    bool ok = true;
    size_t done = 0;
    while (ok && done < text.size()) {
        DWORD n = 0;
        DWORD chunk = static_cast<DWORD>(text.size() - done > 0x10000000 ? 0x10000000 : text.size() - done);
        ok = WriteFile(file, text.data() + done, chunk, &n, nullptr) && n > 0;
        done += n;
    }
    ok = ok && FlushFileBuffers(file);
    return CloseHandle(file) && ok;
}

bool replaceFile(const std::string& from, const std::string& to) {
    return MoveFileExW(win32::widen(from).c_str(), win32::widen(to).c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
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
