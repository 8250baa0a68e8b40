// Which rows of a picture have been drawn on since a given moment. The
// play field uses it to put its still layer back under the moving pictures
// row by row, copying whole rows in long runs (as fast per byte as one copy
// of the screen) and leaving alone the rows nothing was drawn on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class DrawnArea {
public:
    // A new record for a picture of that size, with nothing drawn yet. Its
    // number is one no record has had before in this process, so that whoever
    // started it can later tell whether the record is still theirs.
    uint64_t restart(int32_t width, int32_t height);
    // Everything counts as drawn: the picture's memory or size changed.
    void markAll();
    // A rectangle already clipped to the picture. Inline: every blit onto
    // the screen notes its rows here.
    void mark(int32_t x, int32_t y, int32_t w, int32_t h) {
        if (all || w <= 0 || h <= 0) return;
        if (x < 0 || y < 0 || int64_t{x} + w > width || int64_t{y} + h > height) {
            all = true;
            return;
        }
        const int32_t last = y + h - 1;
        const size_t firstWord = static_cast<size_t>(y) / 64, lastWord = static_cast<size_t>(last) / 64;
        const uint64_t from = ~uint64_t{0} << (y % 64), to = ~uint64_t{0} >> (63 - last % 64);
        if (firstWord == lastWord) {
            rows[firstWord] |= from & to;
        } else {
            rows[firstWord] |= from;
            for (size_t word = firstWord + 1; word < lastWord; ++word) rows[word] = ~uint64_t{0};
            rows[lastWord] |= to;
        }
        if (y < firstRow) firstRow = y;
        if (y + h > endRow) endRow = y + h;
    }
    // Copies every marked row from `source` into `target`, both pictures of
    // width x height; all of them when that is not the recorded size.
    void copyMarked(const uint8_t* source, uint8_t* target, int32_t width, int32_t height) const;

    uint64_t number() const { return recordNumber; }

private:
    // The next row from `row` on (before endRow) whose mark is `marked`.
    int32_t nextRow(int32_t row, bool marked) const;

    std::vector<uint64_t> rows; // bit r % 64 of word r / 64: row r drawn on
    int32_t width = 0, height = 0;
    int32_t firstRow = 0, endRow = 0; // the marked rows lie in between
    bool all = true;
    uint64_t recordNumber = 0;
};
