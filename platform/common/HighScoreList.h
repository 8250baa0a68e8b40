// The best games played on this machine, kept by the window program for a
// list of its own: score, level reached, play time and date of each, the
// best first. The file is a few lines of four decimal numbers ("score level
// play-ms date-seconds"); damaged lines read as missing, and every change
// replaces the file as a whole, so a crash leaves the old list or the new.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct HighScore {
    int32_t score = 0;
    int32_t levelReached = 1;
    uint32_t playTimeMs = 0;
    int64_t dateSeconds = 0; // calendar seconds when the game ended

    bool operator==(const HighScore&) const = default;
};

// The well-formed entries of a list's text, best first, at most
// HighScoreList::CAPACITY of them. False when any line was damaged.
bool parseHighScoreText(const std::string& text, std::vector<HighScore>& entries);
std::string formatHighScoreText(const std::vector<HighScore>& entries);

class HighScoreList {
public:
    static constexpr size_t CAPACITY = 10;

    explicit HighScoreList(std::string path);
    virtual ~HighScoreList() = default;

    // Reads the file; a missing one is an empty list. False when the file
    // exists but cannot be read: the list then refuses to replace it.
    bool load();
    // Puts a finished game in its place and saves the list, if the game is
    // among the best. A game that ties an older one comes after it. Returns
    // its place from 0, or -1 when it did not make the list or the list
    // could not be saved (the list then stays as it was).
    int add(const HighScore& game);

    const std::vector<HighScore>& entries() const { return list; }
    const std::string& path() const { return filePath; }

private:
    std::string filePath;
    std::vector<HighScore> list;
    bool readable = false;
};

} // namespace platform
