#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/DrawnArea.h"

namespace {

constexpr int32_t W = 3, H = 40;

// Which rows copyMarked copies after the given rectangles (y, height) were
// marked: '#' for a copied row, '.' for one left alone.
std::string copiedRows(const std::vector<std::pair<int32_t, int32_t>>& marks, int32_t width = W) {
    DrawnArea area;
    area.restart(W, H);
    for (auto [y, h] : marks) area.mark(0, y, width, h);
    std::vector<uint8_t> source(W * H, 1), target(W * H, 0);
    area.copyMarked(source.data(), target.data(), W, H);
    std::string rows;
    for (int32_t row = 0; row < H; ++row) rows += target[static_cast<size_t>(row * W)] ? '#' : '.';
    return rows;
}

std::string rowsFrom(const std::vector<std::pair<int32_t, int32_t>>& runs) {
    std::string rows(H, '.');
    for (auto [y, h] : runs) rows.replace(static_cast<size_t>(y), static_cast<size_t>(h), static_cast<size_t>(h), '#');
    return rows;
}

TEST(DrawnAreaTest, CopiesExactlyTheMarkedRowsWhateverTheGapsBetweenThem) {
    const std::vector<std::vector<std::pair<int32_t, int32_t>>> cases = {
        {},
        {{0, 1}},
        {{H - 1, 1}},
        {{0, H}},
        // Gaps of 1, 7, 8 and 9 rows, a run of 13 (two overlapping stores)
        // and of 20 (a longer mark), the last one reaching the last row.
        {{2, 13}, {16, 1}, {24, 1}, {33, 7}},
        {{0, 20}, {29, 2}, {39, 1}},
        {{5, 8}, {9, 8}},
    };
    for (const auto& marks : cases) EXPECT_EQ(copiedRows(marks), rowsFrom(marks)) << marks.size() << " marks";
}

TEST(DrawnAreaTest, ARectangleOutsideThePictureOrAnotherSizeCopiesEverything) {
    const std::string all(H, '#');
    DrawnArea area;
    area.restart(W, H);
    area.mark(0, H - 2, W, 3); // runs past the bottom
    std::vector<uint8_t> source(W * H, 1), target(W * H, 0);
    area.copyMarked(source.data(), target.data(), W, H);
    EXPECT_EQ(target, source);

    EXPECT_EQ(copiedRows({{4, 2}}, W + 1), all); // wider than the picture
    // A record of another size than the pictures copies them whole.
    area.restart(W, H);
    area.mark(0, 4, W, 2);
    std::vector<uint8_t> small(W * (H - 1), 1), smallTarget(W * (H - 1), 0);
    area.copyMarked(small.data(), smallTarget.data(), W, H - 1);
    EXPECT_EQ(smallTarget, small);
}

} // namespace
