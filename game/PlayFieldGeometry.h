// Where everything sits on the 420 x 300 play field, in client pixels. The
// art is painted to these numbers and the tests aim at them, so they live
// in one place.
#pragma once
#include <cstdint>

// The map: 13 x 10 cells of 25 pixels from its top-left corner.
constexpr int32_t MAP_ORIGIN_X = 7;
constexpr int32_t MAP_ORIGIN_Y = 8;
constexpr int32_t MAP_COLUMNS = 13;
constexpr int32_t MAP_ROWS = 10;
constexpr int32_t CELL_SIZE = 25;

// The mast: the tray that offers the deflectors, the click area of its top,
// where each pulse leaves it, and the television below.
constexpr int32_t TRAY_X = 380;
constexpr int32_t TRAY_Y = 183;
constexpr int32_t MAST_TOP_X = 381;
constexpr int32_t MAST_TOP_Y = 55;
constexpr int32_t PULSE_START_X = 370;
constexpr int32_t PULSE_START_Y = 20;
constexpr int32_t TV_X = 378;
constexpr int32_t TV_Y = 225;

// The status row: houses left, score and the clock, digits from its top.
constexpr int32_t STATUS_ROW_Y = 281;
constexpr int32_t HOUSES_LEFT_X = 179;
constexpr int32_t SCORE_X = 262;
constexpr int32_t CLOCK_X = 308;
constexpr int32_t CLOCK_SECONDS_GAP = 29;
constexpr int32_t CLOCK_COLON_X = 310;
constexpr int32_t CLOCK_COLON_Y = 288;
