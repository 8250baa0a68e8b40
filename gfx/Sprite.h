// A picture placed by its centre, with a hit box for the mouse. Positions
// stay in floating point and are truncated toward zero only at the blit.
#pragma once
#include <cstdint>

#include "engine/ListItem.h"

class Image;
class ImageSet;
class Screen;

struct Vector3 {
    float x = 0, y = 0, z = 0;
};

class Sprite : public ListItem {
public:
    // Draws on the process-wide Screen of this moment; picture 0 of the set.
    explicit Sprite(ImageSet* imageSet);
    Sprite(Image* image, Screen* screen);
    ~Sprite() override = default;
    virtual void draw();

    // Takes the picture's size and resets the box edges to it. A null
    // picture keeps the previous one.
    void setImage(Image* image);
    // Selects in the shared set (an index outside it keeps the selection),
    // then takes the set's current picture.
    void selectFrame(int32_t index);
    void setPosition(float x, float y, float z);
    void moveBy(float dx, float dy, float dz);
    void moveBy(const Vector3& delta);
    void updateBox();
    // Whether this Sprite's position is inside other's hit box: margins of
    // 2 on the left and 1 on the other three sides.
    bool isInside(Sprite& other);
    void growBox(int32_t n);

    Screen* screen;
    float x = 0, y = 0, z = 0;
    float halfWidth = 0, halfHeight = 0;
    float boxEdgeLeft = 0, boxEdgeTop = 0, boxEdgeRight = 0, boxEdgeBottom = 0;
    Image* image = nullptr;
    ImageSet* imageSet = nullptr;
    bool visible = true;
    float boxLeft = 0, boxTop = 0, boxRight = 0, boxBottom = 0;
};
