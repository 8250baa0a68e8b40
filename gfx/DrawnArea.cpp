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
    const uint8_t* marks = rows.data();
    for (int32_t row = 0; row < h;) {
        while (row < h && !marks[row]) ++row;
        const int32_t first = row;
        while (row < h && marks[row]) ++row;
        if (row > first) {
            const size_t at = static_cast<size_t>(first) * rowBytes;
            std::memcpy(target + at, source + at, static_cast<size_t>(row - first) * rowBytes);
        }
    }
}
