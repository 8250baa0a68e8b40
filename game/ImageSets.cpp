#include "game/ImageSets.h"

ImageSet digitImages;
ImageSet bannerImages;
ImageSet screenImages;
ImageSet deflectorImages;
ImageSet tileImages;
ImageSet tvImages;
ImageSet pulseImages;

namespace {

void loadOnce(ImageSet& set, int id) {
    if (set.count == 0) {
        set.load(id);
    }
}

} // namespace

void loadImageSets() {
    loadOnce(digitImages, 256);
    loadOnce(bannerImages, 246);
    loadOnce(screenImages, 260);
    loadOnce(deflectorImages, 261);
    loadOnce(tileImages, 262);
    loadOnce(tvImages, 263);
    loadOnce(pulseImages, 264);
}
