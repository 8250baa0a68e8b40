// The menu bar from its menu resource.
//
// Resource layout (little-endian, as the resource compiler writes it):
//   u16 count of top-level items, then each item:
//   u8 flags (1 = popup), u16 command id, u16 text length, the UTF-8 text,
//   and for a popup: u16 count of its items, then those items.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/Window.h"

// Reads menu resource `id`. False (and `menu` empty) when the resource is
// missing or damaged.
bool loadMenuResource(int id, std::vector<platform::MenuItem>& menu);

// The same from bytes already in memory.
bool parseMenuTemplate(const uint8_t* data, size_t size, std::vector<platform::MenuItem>& menu);
