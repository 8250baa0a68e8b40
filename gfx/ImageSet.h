// The ordered pictures of one image-set resource, owned by the set, with one
// selected picture shared by everyone who draws from the set.
#pragma once
#include <cstdint>

#include "gfx/Image.h"
#include "gfx/ResourceName.h"

class ResourceStream;

class ImageSet {
public:
    ImageSet() = default;
    ~ImageSet();
    ImageSet(const ImageSet&) = delete;
    ImageSet& operator=(const ImageSet&) = delete;

    // Appends every picture of the image-set resource (or file) `name`; the
    // last one becomes current. False, and the set unchanged, when it cannot
    // be opened or is too short to hold a count.
    bool load(const ResourceName& name);
    // The same from a stream already opened, starting at its count.
    bool readFrom(ResourceStream& stream);
    // Takes ownership and selects it.
    void append(Image* image);
    // Selects picture (index & 0xFFFF) when it exists.
    void select(int32_t index);
    // Draws current onto the process-wide Screen; nothing when empty.
    void draw(int32_t x, int32_t y);
    void drawFrame(int32_t x, int32_t y, int32_t index);
    void clear();

    Image* current = nullptr;
    uint32_t currentIndex = 0;
    int32_t count = 0;
    Image** images = nullptr;
};
