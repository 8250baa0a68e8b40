#include "platform/desktop/KeyboardPlay.h"

namespace desktop {

namespace {

// The slot is a little square; the highlight frames it with a pixel to spare.
constexpr int SLOT_FRAME = 24;
// Rows beside the mast top: Right from them goes there, from the others to the slot.
constexpr int MAST_ROWS = 4;

} // namespace

void KeyboardPlay::move(Direction direction) {
    if (!shown) {
        shown = true;
        return;
    }
    switch (where) {
    case Place::MAP:
        switch (direction) {
        case Direction::LEFT:
            if (mapColumn > 0) --mapColumn;
            break;
        case Direction::RIGHT:
            if (mapColumn + 1 < MAP_COLUMNS) ++mapColumn;
            else where = mapRow < MAST_ROWS ? Place::MAST_TOP : Place::SLOT;
            break;
        case Direction::UP:
            if (mapRow > 0) --mapRow;
            break;
        case Direction::DOWN:
            if (mapRow + 1 < MAP_ROWS) ++mapRow;
            break;
        }
        break;
    case Place::SLOT:
        if (direction == Direction::UP) where = Place::MAST_TOP;
        else if (direction == Direction::LEFT) where = Place::MAP;
        break;
    case Place::MAST_TOP:
        if (direction == Direction::DOWN) where = Place::SLOT;
        else if (direction == Direction::LEFT) where = Place::MAP;
        break;
    }
}

FieldArea KeyboardPlay::area() const {
    switch (where) {
    case Place::SLOT:
        return FieldArea{SLOT_CENTRE_X - SLOT_FRAME / 2, SLOT_CENTRE_Y - SLOT_FRAME / 2, SLOT_FRAME, SLOT_FRAME};
    case Place::MAST_TOP:
        return FieldArea{MAST_TOP_CENTRE_X - MAST_TOP_WIDTH / 2, MAST_TOP_CENTRE_Y - MAST_TOP_HEIGHT / 2, MAST_TOP_WIDTH,
            MAST_TOP_HEIGHT};
    case Place::MAP: break;
    }
    return FieldArea{MAP_LEFT + mapColumn * CELL_SIZE, MAP_TOP + mapRow * CELL_SIZE, CELL_SIZE, CELL_SIZE};
}

} // namespace desktop
