// Playing without a mouse: a highlighted place on the play field that the
// arrow keys move over the map's cells, on to the tray's slot and the mast
// top. Space or Enter clicks at its centre; the backend does that with the
// real pointer and real button messages, so the game cannot tell it from a
// mouse. This class only knows the places and how the keys move between them.
#pragma once

namespace desktop {

// The play field as the game lays it out, in back-buffer pixels.
constexpr int MAP_LEFT = 7;
constexpr int MAP_TOP = 8;
constexpr int CELL_SIZE = 25;
constexpr int MAP_COLUMNS = 13;
constexpr int MAP_ROWS = 10;
constexpr int SLOT_CENTRE_X = 380;
constexpr int SLOT_CENTRE_Y = 183;
constexpr int MAST_TOP_CENTRE_X = 381;
constexpr int MAST_TOP_CENTRE_Y = 55;
constexpr int MAST_TOP_WIDTH = 50;
constexpr int MAST_TOP_HEIGHT = 100;

struct FieldArea {
    int x = 0, y = 0, width = 0, height = 0;
    int centreX() const { return x + width / 2; }
    int centreY() const { return y + height / 2; }
};

class KeyboardPlay {
public:
    enum class Direction { LEFT,
        RIGHT,
        UP,
        DOWN };
    enum class Place { MAP,
        SLOT,
        MAST_TOP };

    virtual ~KeyboardPlay() = default;

    // The first key only shows the highlight where it was; later ones move it.
    void move(Direction direction);
    void show() { shown = true; }
    void hide() { shown = false; }
    bool isShown() const { return shown; }

    Place place() const { return where; }
    int column() const { return mapColumn; }
    int row() const { return mapRow; }
    // What the highlight frames; a click goes to its centre.
    FieldArea area() const;

private:
    bool shown = false;
    Place where = Place::MAP;
    // The map cell, kept while the highlight is beside the map so that Left
    // comes back to the row it left.
    int mapColumn = MAP_COLUMNS / 2;
    int mapRow = MAP_ROWS / 2;
};

} // namespace desktop
