/*
 * Holds a picture by its centre and derives two things from it: the corner for the blit and the
 * hit box. setImage measures the box edges from the picture's top left corner, and updateBox turns
 * them into screen positions. Moving a sprite leaves the finished box where it was until updateBox
 * runs again, which isInside does for the sprite it tests against.
 */
#include "gfx/Sprite.h"

#include "gfx/Image.h"
#include "gfx/ImageSet.h"
#include "gfx/Screen.h"

Sprite::Sprite(ImageSet* pictures) : screen(theScreen), imageSet(pictures) {
    selectFrame(0);
    removalMark = false;
    visible = true;
    setPosition(100, 100, 100);
}

Sprite::Sprite(Image* picture, Screen* target) : screen(target) {
    setImage(picture);
    removalMark = false;
    visible = true;
    setPosition(100, 100, 100);
}

void Sprite::setImage(Image* newImage) {
    if (!newImage) return;
    image = newImage;
    halfWidth = 0.5f * static_cast<float>(newImage->width);
    halfHeight = 0.5f * static_cast<float>(newImage->height);
    // A new picture, and so a new frame too, drops whatever growBox had added.
    boxEdgeLeft = 0;
    boxEdgeTop = 0;
    boxEdgeRight = static_cast<float>(newImage->width);
    boxEdgeBottom = static_cast<float>(newImage->height);
}

void Sprite::selectFrame(int32_t index) {
    if (!imageSet) return;
    imageSet->select(index);
    setImage(imageSet->current);
}

void Sprite::setPosition(float newX, float newY, float newZ) {
    x = newX;
    y = newY;
    z = newZ;
}

void Sprite::moveBy(float dx, float dy, float dz) {
    x += dx;
    y += dy;
    z += dz;
}

void Sprite::moveBy(const Vector3& delta) { moveBy(delta.x, delta.y, delta.z); }

void Sprite::updateBox() {
    // A picture 40 wide at x 100 has halfWidth 20, so its box runs from 80 to 120.
    boxLeft = x + boxEdgeLeft - halfWidth;
    boxTop = y + boxEdgeTop - halfHeight;
    boxRight = x + boxEdgeRight - halfWidth;
    boxBottom = y + boxEdgeBottom - halfHeight;
}

bool Sprite::isInside(Sprite& other) {
    other.updateBox();
    return other.boxLeft + 2 <= x && x <= other.boxRight - 1 && other.boxTop + 1 <= y && y <= other.boxBottom - 1;
}

void Sprite::growBox(int32_t n) {
    const float grow = static_cast<float>(n);
    boxEdgeLeft -= grow;
    boxEdgeTop -= grow;
    boxEdgeRight += grow;
    boxEdgeBottom += grow;
    updateBox();
}

void Sprite::draw() {
    if (!visible || !screen || removalMark || !image) return;
    // Truncation toward zero: -0.5 becomes 0, 87.5 becomes 87.
    screen->blit(*image, static_cast<int32_t>(x - halfWidth), static_cast<int32_t>(y - halfHeight));
}
