// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
#pragma once
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class TemporaryDirectory {
public:
    TemporaryDirectory() {
        std::random_device random;
        for (int attempt = 0; attempt < 100 && directory.empty(); ++attempt) {
            std::filesystem::path candidate = std::filesystem::temp_directory_path() / ("didavav-test-" + std::to_string(random()));
            std::error_code error;
            if (std::filesystem::create_directory(candidate, error)) directory = candidate;
        }
    }
    ~TemporaryDirectory() {
        std::error_code error;
        if (!directory.empty()) std::filesystem::remove_all(directory, error);
    }
    TemporaryDirectory(const TemporaryDirectory&) = delete;
    TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

    bool made() const { return !directory.empty(); }
    // The directory with forward slashes, as the game's own paths are written.
    std::string path() const { return directory.generic_string(); }

private:
    std::filesystem::path directory;
};
