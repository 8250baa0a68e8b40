// The program's mouse cursor from its cursor resource.
//
// Resource layout (little-endian): u16 width, u16 height, u16 hot spot x,
// u16 hot spot y, then width x height RGBA pixels, row by row from the top.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Window.h"

// Reads cursor resource `id`. False (and `cursor` empty) when the resource is
// missing or damaged: the window then keeps the system arrow.
bool loadCursorResource(int id, platform::CursorImage& cursor);

bool parseCursorResource(const uint8_t* data, size_t size, platform::CursorImage& cursor);
