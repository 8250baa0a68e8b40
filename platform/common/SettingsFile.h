// The settings key kept as a small text file of "name=value" lines, the
// values decimal 32-bit unsigned numbers. Every write replaces the file as a
// whole (a new file in the same directory, flushed to disk, then renamed
// over the old one), so a crash leaves either the old or the new settings.
// Each value stands alone, as under a registry key: a damaged line reads as
// a missing value while the others keep theirs. A file that cannot be read,
// or has a damaged line, is moved aside to "<path>.corrupt" before the first
// write, never overwritten.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace platform {

// Parses the text of a settings file into the values of its well-formed
// "name = value" lines (blanks around either side allowed; the first of a
// repeated name counts). False when any line is damaged: not of that form,
// a value that does not fit 32 bits, or a repeated name. Blank lines are
// allowed.
bool parseSettingsText(const std::string& text, std::map<std::string, uint32_t>& values);
std::string formatSettingsText(const std::map<std::string, uint32_t>& values);

class SettingsFile {
public:
    explicit SettingsFile(std::string path);
    ~SettingsFile() = default;

    // Creates the directory if needed and loads the file. False when the
    // directory cannot be written: the key cannot be opened.
    bool open();
    void close();
    bool isOpen() const { return opened; }

    bool read(const std::string& name, uint32_t& value) const;
    // Replaces the file with the current values plus this one.
    bool write(const std::string& name, uint32_t value);

    const std::string& path() const { return filePath; }

private:
    bool replaceFile(const std::map<std::string, uint32_t>& next);

    std::string filePath;
    std::map<std::string, uint32_t> values;
    bool opened = false;
    bool damaged = false; // the file on disk did not parse; keep it aside
};

} // namespace platform
