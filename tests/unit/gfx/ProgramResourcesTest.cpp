// The program's own resources, read by the program's own readers.
#include <gtest/gtest.h>

#include <set>

#include "gfx/ImageSet.h"
#include "gfx/Screen.h"
#include "platform/headless/HeadlessDisplay.h"
#include "unit/gfx/GfxFixtures.h"

// Loads each set by its resource number and holds it against a table of sizes and transparency
// flags, in picture order. Set 256, for instance, must give ten 9 x 13 digits and then the 3 x 7
// colon, eleven pictures.
TEST(ProgramResourcesTest, EveryImageSetDecodesWithItsSizesAndTransparency) {
    struct Picture {
        int width, height;
        bool transparent;
    };
    struct Case {
        int id;
        std::vector<Picture> pictures;
    };
    auto repeat = [](int n, Picture p) { return std::vector<Picture>(static_cast<size_t>(n), p); };
    // The first list comes in by value, so the append changes only this copy, which is then
    // returned as the joined list.
    auto join = [](std::vector<Picture> a, const std::vector<Picture>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {246, repeat(6, {199, 64, true})},
        {256, join(repeat(10, {9, 13, true}), {{3, 7, true}})},
        {260, {{420, 300, false}, {270, 195, false}, {267, 194, false}, {268, 195, false}, {288, 117, true}, {420, 300, false}, {210, 66, true}}},
        {261, join(repeat(4, {20, 18, false}), repeat(4, {25, 25, true}))},
        {262, repeat(28, {25, 25, false})},
        {263, join(repeat(5, {59, 48, true}), repeat(4, {59, 48, false}))},
        {264, repeat(4, {13, 13, true})},
    };
    for (const Case& c : cases) {
        ImageSet set;
        ASSERT_TRUE(set.load(c.id)) << c.id;
        // Stops the test on a wrong count, because the loop below runs to set.count and would
        // otherwise index past the end of the expected pictures.
        ASSERT_EQ(set.count, static_cast<int>(c.pictures.size())) << c.id;
        for (int i = 0; i < set.count; i++) {
            const Image& image = *set.images[i];
            EXPECT_EQ(image.width, c.pictures[i].width) << c.id << "/" << i;
            EXPECT_EQ(image.height, c.pictures[i].height) << c.id << "/" << i;
            // Images with transparency where the artwork says so; the
            // others, where it does not, are drawn whole.
            EXPECT_EQ(image.hasTransparency, c.pictures[i].transparent) << c.id << "/" << i;
        }
        // Loading leaves the last picture selected: for set 256 that is the colon at index 10.
        EXPECT_EQ(set.current, set.images[set.count - 1]);
    }
}

// A second load appends instead of replacing, so 11 + 11 = 22 pictures, and picture i comes back
// at i + 11.
TEST(ProgramResourcesTest, DigitsLoadedTwiceGiveTwentyTwoPictures) {
    ImageSet digits;
    ASSERT_TRUE(digits.load(256));
    ASSERT_TRUE(digits.load(256));
    ASSERT_EQ(digits.count, 22);
    for (int i = 0; i < 11; i++) {
        const Image& a = *digits.images[i];
        const Image& b = *digits.images[i + 11];
        // std::equal reads as many pixels from b as a has, so the counts must agree first.
        ASSERT_EQ(a.pixelCount, b.pixelCount);
        EXPECT_TRUE(std::equal(a.pixels, a.pixels + a.pixelCount, b.pixels)) << i;
    }
}

TEST(ProgramResourcesTest, PlayFieldFrameAndPaletteBitmapLoad) {
    Image frame(257);
    EXPECT_EQ(frame.width, 420);
    EXPECT_EQ(frame.height, 300);

    // 139 is a bitmap resource, not the image format.
    Image palette;
    ASSERT_TRUE(palette.loadBitmap(139));
    EXPECT_EQ(palette.width, 9);
    EXPECT_EQ(palette.height, 13);
    std::set<int> values(palette.pixels, palette.pixels + palette.pixelCount);
    // 9 x 13 = 117 pixels and as many distinct values: no two pixels share an index.
    EXPECT_EQ(values.size(), 117u);
}

TEST(ProgramResourcesTest, ScreenTakesThePaletteFromBitmap139) {
    // Raised before create to show that create leaves the request standing; the first present
    // answers it.
    paletteRealizeRequested = true;
    Screen screen(420, 300);
    screen.create();
    ASSERT_TRUE(screen.created);
    const PaletteEntry* e = screen.logicalPalette.entries;
    EXPECT_EQ((std::vector<int>{e[0].peRed, e[0].peGreen, e[0].peBlue}), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ((std::vector<int>{e[236].peRed, e[236].peGreen, e[236].peBlue}), (std::vector<int>{255, 0, 255}));
    EXPECT_EQ((std::vector<int>{e[255].peRed, e[255].peGreen, e[255].peBlue}), (std::vector<int>{0, 0, 0}));

    // One realisation in create, one more for the request, at the present.
    int realized = headless::paletteRealizations();
    // Both counters are read after create, so its own realisation is not counted. The first
    // present takes the request and the second only adds a frame.
    int presented = headless::framesPresented();
    screen.present();
    screen.present();
    EXPECT_EQ(headless::paletteRealizations(), realized + 1);
    EXPECT_EQ(headless::framesPresented(), presented + 2);
    EXPECT_FALSE(paletteRealizeRequested);
    const headless::PresentedFrame& frame = headless::lastPresentedFrame();
    EXPECT_EQ(frame.width, 420);
    EXPECT_EQ(frame.height, 300);
    // Entry 236 is 255, 0, 255 in the logical palette above, so a green of 0 here shows that the
    // frame carries that colour too.
    EXPECT_EQ(frame.palette[236].green, 0);
}
