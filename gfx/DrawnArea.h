// Which rows of a picture have been drawn on since a given moment. The
// play field uses it to put its still layer back under the moving pictures
// row by row, copying whole rows in long runs (as fast per byte as one copy
// of the screen) and leaving alone the rows nothing was drawn on.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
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
    // the screen notes its rows here, most of them (the pulses, the digits)
    // in two overlapping stores of row bytes that depend on nothing noted
    // before.
    void mark(int32_t x, int32_t y, int32_t w, int32_t h) {
        if (all || w <= 0 || h <= 0) return;
        if (x < 0 || y < 0 || int64_t{x} + w > width || int64_t{y} + h > height) {
            all = true;
            return;
        }
        uint8_t* at = rows.data() + y;
        const auto n = static_cast<size_t>(h);
        if (n >= 8 && n <= 16) {
            const uint64_t ones = 0x0101010101010101u;
            std::memcpy(at, &ones, 8);
            std::memcpy(at + n - 8, &ones, 8);
        } else {
            std::memset(at, 1, n);
        }
    }
    // Copies every marked row from `source` into `target`, both pictures of
    // width x height; all of them when that is not the recorded size.
    void copyMarked(const uint8_t* source, uint8_t* target, int32_t width, int32_t height) const;

    uint64_t number() const { return recordNumber; }

private:
    std::vector<uint8_t> rows; // byte r is 1 once row r has been drawn on
    int32_t width = 0, height = 0;
    bool all = true;
    uint64_t recordNumber = 0;
};
