// Encodes pictures into the program's image format the way the program's
// own data is encoded: the marker of each record is the smallest byte value
// no pixel uses; runs of 4 to 255 equal pixels are coded as runs, so never
// more than three equal pixels follow one another as literals; no run has a
// count of 0 and none goes past the end of its picture.
#pragma once
#include <cstdint>
#include <vector>

// One image record: magic "mzb/rle\0", big-endian width and height, marker,
// codes. Pixels row by row from the top.
std::vector<uint8_t> encodeImageRecord(int width, int height, const std::vector<uint8_t>& pixels);

// An image-set resource: a big-endian 16-bit count, then the records back to
// back.
std::vector<uint8_t> packImageSet(const std::vector<std::vector<uint8_t>>& records);
