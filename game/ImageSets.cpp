/*
 * Defines the shared picture sets and fills each from its own resource, skipping those that
 * already hold pictures.
 */
#include "game/ImageSets.h"

#include "resources/ResourceIds.h"

ImageSet digitImages;
ImageSet bannerImages;
ImageSet screenImages;
ImageSet deflectorImages;
ImageSet tileImages;
ImageSet tvImages;
ImageSet pulseImages;

namespace {

// A set still at count 0 after a load is tried again on the next call.
void loadOnce(ImageSet& set, int id) {
    if (set.count == 0) {
        set.load(id);
    }
}

} // namespace

void loadImageSets() {
    loadOnce(digitImages, DIGIT_IMAGES_ID);
    loadOnce(bannerImages, BANNER_IMAGES_ID);
    loadOnce(screenImages, SCREEN_IMAGES_ID);
    loadOnce(deflectorImages, DEFLECTOR_IMAGES_ID);
    loadOnce(tileImages, TILE_IMAGES_ID);
    loadOnce(tvImages, TV_IMAGES_ID);
    loadOnce(pulseImages, PULSE_IMAGES_ID);
}
