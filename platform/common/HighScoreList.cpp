/*
 * Keeps the best games in a small text file, one per line as score, level, play time and date.
 * Call load first: it fills the sorted list and decides whether the file may be replaced. Then add
 * finds a game's place, writes the whole new list and only afterwards takes it over in memory, so
 * the list changes only when the file was written.
 */
#include "platform/common/HighScoreList.h"

#include <algorithm>

#include "platform/common/FileSystem.h"
#include "platform/common/SettingsFile.h"

namespace platform {

namespace {

// Ten short lines; anything near this size is not ours.
constexpr size_t MAX_FILE_BYTES = 16 * 1024;

bool parseNumber(const std::string& digits, uint64_t limit, uint64_t& value) {
    // Nineteen digits always fit in 64 unsigned bits, while twenty might overflow before the limit
    // is tested.
    if (digits.empty() || digits.size() > 19) return false;
    uint64_t v = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
    }
    if (v > limit) return false;
    value = v;
    return true;
}

// Needs exactly four fields. The carriage return counts as a space, so files with Windows line
// ends read the same. The entry is set only on success.
bool parseLine(const std::string& line, HighScore& entry) {
    std::vector<std::string> fields;
    size_t at = 0;
    while (at < line.size()) {
        size_t start = line.find_first_not_of(" \t\r", at);
        if (start == std::string::npos) break;
        size_t end = line.find_first_of(" \t\r", start);
        if (end == std::string::npos) end = line.size();
        fields.push_back(line.substr(start, end - start));
        at = end;
    }
    if (fields.size() != 4) return false;
    uint64_t score = 0, level = 0, played = 0, date = 0;
    if (!parseNumber(fields[0], INT32_MAX, score) || !parseNumber(fields[1], INT32_MAX, level) || level < 1 ||
        !parseNumber(fields[2], UINT32_MAX, played) || !parseNumber(fields[3], INT64_MAX, date))
        return false;
    entry = HighScore{int32_t(score), int32_t(level), uint32_t(played), int64_t(date)};
    return true;
}

// Best first; among equal scores the game played first keeps the higher place.
bool better(const HighScore& a, const HighScore& b) {
    // Two games equal in both score and date are better in neither direction, as the sort and the
    // search require.
    if (a.score != b.score) return a.score > b.score;
    return a.dateSeconds < b.dateSeconds;
}

} // namespace

// Malformed lines are skipped and make the result false, but the good ones are still kept; load
// uses them regardless of the result.
bool parseHighScoreText(const std::string& text, std::vector<HighScore>& entries) {
    entries.clear();
    bool wellFormed = true;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        HighScore entry;
        if (parseLine(line, entry)) entries.push_back(entry);
        else wellFormed = false;
    }
    // Sorted before cutting, so the lowest games are dropped wherever they stood in the file.
    std::stable_sort(entries.begin(), entries.end(), better);
    if (entries.size() > HighScoreList::CAPACITY) entries.resize(HighScoreList::CAPACITY);
    return wellFormed;
}

// The order of the fields must match the one parseLine reads.
std::string formatHighScoreText(const std::vector<HighScore>& entries) {
    std::string text;
    for (const HighScore& e : entries)
        text += std::to_string(e.score) + " " + std::to_string(e.levelReached) + " " + std::to_string(e.playTimeMs) + " " +
            std::to_string(e.dateSeconds) + "\n";
    return text;
}

HighScoreList::HighScoreList(std::string path) : filePath(std::move(path)) {}

bool HighScoreList::load() {
    list.clear();
    // Stays false when the file cannot be read, which makes add refuse to replace it.
    readable = false;
    std::string text;
    switch (fs::readWholeFile(filePath, text, MAX_FILE_BYTES)) {
    case fs::ReadResult::MISSING: return readable = true; // nothing to lose
    case fs::ReadResult::UNREADABLE: return false;
    case fs::ReadResult::READ: break;
    }
    parseHighScoreText(text, list);
    return readable = true;
}

// Returns the zero-based place of the game, or -1 when it earned none or could not be saved.
int HighScoreList::add(const HighScore& game) {
    if (!readable) return -1; // whatever is there may matter to someone
    std::vector<HighScore> next = list;
    // Finds the place behind all games at least as good: a later 300 added to 500, 300, 200 gets
    // index 2.
    auto place = std::upper_bound(next.begin(), next.end(), game, better);
    // Taken before the insert, which invalidates the iterator.
    size_t index = size_t(place - next.begin());
    if (index >= CAPACITY) return -1;
    next.insert(place, game);
    if (next.size() > CAPACITY) next.resize(CAPACITY);
    std::string directory = fs::parentDirectory(filePath);
    // The current directory needs no creating.
    if (directory != "." && !makeDirectoryPath(directory)) return -1;
    if (!replaceFileContents(filePath, formatHighScoreText(next))) return -1;
    list = std::move(next);
    return int(index);
}

} // namespace platform
