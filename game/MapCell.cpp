/*
 * Supplies only the defaulted constructor and destructor of a map cell.
 */
#include "game/MapCell.h"

MapCell::MapCell() = default;
MapCell::~MapCell() = default;
