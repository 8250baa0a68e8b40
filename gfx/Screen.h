// The back buffer: a 420 x 300 Image whose pixels the platform owns, and
// the palette of the whole program, taken from bitmap resource 139. Drawing
// into it before create succeeds touches nothing, because its pixels stay
// null until then.
#pragma once
#include <cstdint>

#include "gfx/BitmapInfo.h"
#include "gfx/DrawnArea.h"
#include "gfx/Image.h"
#include "resources/ResourceIds.h"

constexpr int SCREEN_WIDTH = 420;
constexpr int SCREEN_HEIGHT = 300;

class Screen : public Image {
public:
    Screen(int32_t width, int32_t height);
    ~Screen() override;

    void setView(int32_t left, int32_t top, int32_t width, int32_t height);
    // Makes the back buffer and realises the palette, once; safe to call
    // every frame. Stays uncreated (and is retried) while bitmap 139 or the
    // back buffer cannot be had.
    void create();
    // create, with the palette bitmap given as bytes (BITMAPINFOHEADER,
    // colours, rows).
    void createFrom(const uint8_t* bitmap, uint32_t size);
    // Shows the back buffer; realises the palette first when asked to.
    void present();
    void realizePalette();
    void drawImage(const Image& image, int32_t x, int32_t y);

    struct View {
        int32_t left, top, width, height;
    };
    View view;
    bool created = false;
    BitmapInfo bitmapInfo;
    LogicalPalette logicalPalette;
    // The platform's pixel memory, kept apart from the Image's pixels so
    // that a resize, which gives the Image memory of its own, can neither
    // lose it nor have it presented at the wrong size.
    uint8_t* backBuffer = nullptr;
    // What has been drawn into the back buffer since the play field last
    // put its still layer down.
    DrawnArea drawn;

private:
    void writeHeader();
};

// The default target of Image::draw, ImageSet and Sprites.
extern Screen* theScreen;
// Set when the window asks for the palette again; present consumes it.
extern bool paletteRealizeRequested;
