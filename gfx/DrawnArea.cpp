#include "gfx/DrawnArea.h"

#include <algorithm>
#include <cstring>

namespace {

uint64_t lastRecordNumber = 0;

} // namespace

uint64_t DrawnArea::restart(int32_t newWidth, int32_t newHeight) {
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
    rows.assign(static_cast<size_t>(height + 63) / 64, 0);
    firstRow = height;
    endRow = 0;
    all = false;
    recordNumber = ++lastRecordNumber;
    return recordNumber;
}

void DrawnArea::markAll() { all = true; }

void DrawnArea::copyMarked(const uint8_t* source, uint8_t* target, int32_t w, int32_t h) const {
    const size_t rowBytes = static_cast<size_t>(std::max(w, 0));
    if (all || w != width || h != height) {
        std::memcpy(target, source, rowBytes * static_cast<size_t>(std::max(h, 0)));
        return;
    }
    // Runs of marked rows, each in one copy.
    for (int32_t row = nextRow(firstRow, true); row < endRow;) {
        const int32_t end = nextRow(row, false);
        const size_t at = static_cast<size_t>(row) * rowBytes;
        std::memcpy(target + at, source + at, static_cast<size_t>(end - row) * rowBytes);
        row = nextRow(end, true);
    }
}

int32_t DrawnArea::nextRow(int32_t row, bool marked) const {
    while (row < endRow) {
        const uint64_t word = marked ? rows[static_cast<size_t>(row / 64)] : ~rows[static_cast<size_t>(row / 64)];
        const uint64_t ahead = word >> (row % 64);
        if (ahead) return std::min(endRow, row + __builtin_ctzll(ahead));
        row = (row / 64 + 1) * 64;
    }
    return endRow;
}
