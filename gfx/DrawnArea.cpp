/*
 * Restores a picture from a source by copying just the rows marked since restart, or everything
 * when the record cannot be relied on.
 */
#include "gfx/DrawnArea.h"

#include <algorithm>
#include <cstring>

namespace {

uint64_t lastRecordNumber = 0;

} // namespace

uint64_t DrawnArea::restart(int32_t newWidth, int32_t newHeight) {
    width = std::max(newWidth, 0);
    height = std::max(newHeight, 0);
    rows.assign(static_cast<size_t>(height), 0);
    all = false;
    // Incremented before use, so the first record is 1 and 0 is left to mean no record.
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
    // Runs of marked rows, each in one copy: the next marked row is found
    // eight rows at a time, the end of its run by memchr.
    const uint8_t* marks = rows.data();
    const auto end = static_cast<size_t>(h);
    size_t row = 0;
    while (true) {
        while (row + 8 <= end) {
            uint64_t eight;
            std::memcpy(&eight, marks + row, 8);
            if (eight) break;
            row += 8;
        }
        while (row < end && !marks[row]) ++row;
        if (row >= end) return;
        // If rows 20 to 44 are marked, the search skips two groups of eight, steps from 16 to 20,
        // and memchr finds 45, so 25 rows go in one copy. A null result means the run reaches the
        // last row.
        const auto* unmarked = static_cast<const uint8_t*>(std::memchr(marks + row, 0, end - row));
        const size_t runEnd = unmarked ? static_cast<size_t>(unmarked - marks) : end;
        std::memcpy(target + row * rowBytes, source + row * rowBytes, (runEnd - row) * rowBytes);
        row = runEnd;
    }
}
