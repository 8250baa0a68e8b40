// Dialog templates from their dialog resources.
//
// Resource layout (little-endian, as the resource compiler writes it):
//   u16 width, u16 height (dialog units), u8 has system menu, u8 font points,
//   u16 length + UTF-8 font name, u16 length + UTF-8 caption,
//   u16 control count, then each control:
//   u8 kind (platform::ControlKind), i16 id (-1: none), i16 x, i16 y,
//   i16 width, i16 height, u32 style (platform STYLE_ flags),
//   u16 length + UTF-8 text.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/Dialogs.h"

// Reads dialog resource `id`. False when the resource is missing or damaged.
bool loadDialogTemplate(int id, platform::DialogTemplate& dialogTemplate);

// The same from bytes already in memory.
bool parseDialogTemplate(const uint8_t* data, size_t size, platform::DialogTemplate& dialogTemplate);
