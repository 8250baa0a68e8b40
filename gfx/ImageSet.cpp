#include "gfx/ImageSet.h"

#include "gfx/ResourceStream.h"

ImageSet::~ImageSet() { clear(); }

bool ImageSet::load(const ResourceName& name) {
    ResourceStream stream;
    if (!stream.open(name)) return false;
    return readFrom(stream);
}

bool ImageSet::readFrom(ResourceStream& stream) {
    if (stream.remaining() < 2) return false;
    const int32_t records = stream.readU16();
    if (records == 0) return true;
    // The same as appending the pictures one by one, with the array grown
    // once: a count that lies must not cost a copy of the array per record.
    Image** grown = new Image*[static_cast<size_t>(count) + static_cast<size_t>(records)];
    for (int32_t i = 0; i < count; i++) grown[i] = images[i];
    // A record that fails (bad magic, cut short) still adds its 16 x 16
    // picture, and leaves the stream where it was, so the rest fail alike.
    for (int32_t r = 0; r < records; r++) {
        Image* image = new Image();
        image->readFrom(stream);
        grown[count + r] = image;
    }
    delete[] images;
    images = grown;
    count += records;
    select(count - 1);
    return true;
}

void ImageSet::append(Image* image) {
    Image** grown = new Image*[static_cast<size_t>(count) + 1];
    for (int32_t i = 0; i < count; i++) grown[i] = images[i];
    grown[count] = image;
    delete[] images;
    images = grown;
    count++;
    select(count - 1);
}

void ImageSet::select(int32_t index) {
    const uint32_t low = static_cast<uint32_t>(index) & 0xFFFF;
    if (!images || low >= static_cast<uint32_t>(count)) return;
    currentIndex = low;
    current = images[low];
}

void ImageSet::draw(int32_t x, int32_t y) {
    if (current) current->draw(x, y);
}

void ImageSet::drawFrame(int32_t x, int32_t y, int32_t index) {
    select(index);
    draw(x, y);
}

void ImageSet::clear() {
    for (int32_t i = 0; i < count; i++) delete images[i];
    delete[] images;
    images = nullptr;
    count = 0;
    current = nullptr;
    currentIndex = 0;
}
