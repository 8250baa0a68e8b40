// The settings key kept as a small text file of "name=value" lines, the
// values decimal 32-bit unsigned numbers. This is the one place that writes
// it, for every backend.
//
// - Every write replaces the file as a whole: a new file made afresh in the
//   same directory (never a name that exists, never through a link),
//   flushed to disk, then renamed over the old one. Whoever reads it, and
//   whenever the program dies, there is one complete settings file.
// - Each value stands alone, as under a registry key: a write changes its
//   own value in the file as it is now and leaves the others as another
//   copy of the game may just have written them. Writes take an advisory
//   lock beside the file ("<path>.lock"), so that two copies at once never
//   lose each other's values.
// - A damaged line reads as a missing value while the others keep theirs.
//   A file that cannot be read, that is not a regular file, or that has a
//   damaged line, is kept under a name of its own ("<path>.corrupt", then
//   "<path>.corrupt.2" and on) when the first write replaces it; a kept
//   file is never overwritten. A UTF-8 byte-order mark is no damage.
#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace platform {

// Parses the text of a settings file into the values of its well-formed
// "name = value" lines (blanks around either side allowed; the first of a
// repeated name counts). False when any line is damaged: not of that form,
// a value that does not fit 32 bits, or a repeated name. Blank lines and a
// UTF-8 byte-order mark at the start are allowed.
bool parseSettingsText(const std::string& text, std::map<std::string, uint32_t>& values);
std::string formatSettingsText(const std::map<std::string, uint32_t>& values);

// The steps every file of ours that must survive a crash takes: the
// directory made (private to the user) if needed, and the file replaced as a
// whole the way the settings file is (a fresh file beside it, flushed, then
// renamed over it; the old one kept aside first if asked). False when
// either fails; the old file is then untouched.
bool makeDirectoryPath(const std::string& directory);
bool replaceFileContents(const std::string& path, const std::string& text, bool keepOldAside = false);

class SettingsFile {
public:
    explicit SettingsFile(std::string path);

    // Creates the directory if needed and loads the file. False when the
    // directory cannot be written: the key cannot be opened.
    bool open();
    void close();
    bool isOpen() const { return opened; }

    bool read(const std::string& name, uint32_t& value) const;
    // Sets one value in the file as it is now.
    bool write(const std::string& name, uint32_t value);
    // Adds `amount` to the value in the file as it is now (a missing one is
    // 0; the sum wraps at 32 bits), so that what another copy of the game
    // added meanwhile stays counted.
    bool add(const std::string& name, uint32_t amount);

    const std::string& path() const { return filePath; }

private:
    // Reads the file again under the lock, lets `change` alter its values,
    // and replaces the file with them.
    template <typename Change>
    bool update(Change change);
    bool replaceFile(const std::map<std::string, uint32_t>& next, bool keepOldAside);

    std::string filePath;
    std::map<std::string, uint32_t> values;
    bool opened = false;
};

} // namespace platform
