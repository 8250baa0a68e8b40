/*
 * Checks the way from stored bytes to pictures: the run-length decoder, the stream the bytes are
 * read through, single image records, sets of records and bitmap files. The tests build their
 * bytes with the helpers of GfxFixtures.h, often break or cut them in one place, and then compare
 * pixels, sizes and the stream position. A refused record or bitmap must leave the old picture
 * alone, and a refused record must leave the stream where it was. Sets are more lenient: they load
 * even when some of their records are bad.
 */
#include <gtest/gtest.h>

#include "gfx/ImageSet.h"
#include "gfx/ResourceStream.h"
#include "gfx/RleDecoder.h"
#include "unit/gfx/GfxFixtures.h"

// A code byte is a pixel by itself unless it is the marker, which is followed by a value and a
// count. In the first case 5 and 6 stand for themselves and FF 7 3 gives three 7s, so five pixels
// take six bytes with the leading marker. The result 0 can mean failure because even a picture of
// no pixels consumes its marker.
TEST(RleDecoderTest, DecodesCodesAndCountsTheBytesConsumed) {
    struct Case {
        const char* what;
        Bytes code; // marker first
        int32_t pixelCount;
        Bytes pixels;
        int32_t consumed; // 0: not decoded
    };
    const Case cases[] = {
        {"literals and a run", {0xFF, 5, 6, 0xFF, 7, 3}, 5, {5, 6, 7, 7, 7}, 6},
        {"a run of 0 gives nothing and takes 3 bytes", {0xFF, 0xFF, 9, 0, 1, 2}, 2, {1, 2}, 6},
        {"the marker as a pixel is a run of 1", {3, 3, 3, 1, 4}, 2, {3, 4}, 5},
        {"stops at the last pixel", {0, 1, 2, 9, 9}, 2, {1, 2}, 3},
        {"a run ending at the last pixel ends the code", {0, 0, 5, 4, 0, 7, 0}, 4, {5, 5, 5, 5}, 4},
        {"a full run", {0, 0, 8, 255}, 255, Bytes(255, 8), 4},
        {"no pixels: just the marker", {0, 1, 2}, 0, {}, 1},
        {"cut inside a run", {0xFF, 1, 0xFF, 7}, 4, {}, 0},
        {"cut before the last pixel", {0xFF, 1, 2}, 3, {}, 0},
        {"a run past the last pixel", {0xFF, 0xFF, 7, 5}, 3, {}, 0},
        {"nothing at all", {}, 3, {}, 0},
    };
    for (const Case& c : cases) {
        RleDecoder decoder;
        int32_t consumed = decoder.decode(c.code.data(), static_cast<int32_t>(c.code.size()), c.pixelCount);
        EXPECT_EQ(consumed, c.consumed) << c.what;
        // The size is the requested pixel count even after a failed decode, so only the return
        // value tells whether the buffer holds a picture.
        EXPECT_EQ(decoder.size, c.pixelCount) << c.what;
        if (consumed) {
            EXPECT_EQ(Bytes(decoder.buffer, decoder.buffer + decoder.size), c.pixels) << c.what;
        }
    }
}

// One decoder serves for several pictures. The first code gives 200 pixels from 4 bytes, the
// second only 2, and neither the size nor the pixels of the longer one may show through.
TEST(RleDecoderTest, ReplacesEarlierOutput) {
    RleDecoder decoder;
    const Bytes big = {0, 0, 4, 200};
    const Bytes small = {0, 9, 8};
    ASSERT_EQ(decoder.decode(big.data(), 4, 200), 4);
    ASSERT_EQ(decoder.decode(small.data(), 3, 2), 3);
    EXPECT_EQ(decoder.size, 2);
    EXPECT_EQ(Bytes(decoder.buffer, decoder.buffer + 2), (Bytes{9, 8}));
}

TEST(ImageReadTest, ReadsRecordsBackToBack) {
    // The first record ends with a run that fills its last pixel exactly;
    // the next magic follows at once.
    Bytes data = imageRecord(3, 2, 0, {236, 0, 4, 5});
    Bytes second = imageRecord(2, 1, 1, {7, 8});
    data.insert(data.end(), second.begin(), second.end());

    ResourceStream stream;
    stream.openMemory(data.data(), static_cast<int32_t>(data.size()));
    Image first;
    ASSERT_TRUE(first.readFrom(stream));
    EXPECT_EQ(first.width, 3);
    EXPECT_EQ(first.height, 2);
    EXPECT_EQ(Bytes(first.pixels, first.pixels + 6), (Bytes{236, 4, 4, 4, 4, 4}));
    // 236 is the transparent value, and here it is the first pixel, not the last, so it counts.
    EXPECT_TRUE(first.hasTransparency);
    // The first record takes 8 + 4 + 1 + 4 = 17 bytes. A decoder that stopped one byte early or
    // late would miss the magic of the second record.
    EXPECT_EQ(stream.position, static_cast<int32_t>(data.size() - second.size()));

    Image next;
    ASSERT_TRUE(next.readFrom(stream));
    EXPECT_EQ(Bytes(next.pixels, next.pixels + 2), (Bytes{7, 8}));
    EXPECT_FALSE(next.hasTransparency);
    EXPECT_EQ(stream.remaining(), 0);
}

TEST(ImageReadTest, BadOrShortRecordsChangeNeitherImageNorStream) {
    Bytes good = imageRecord(2, 2, 0, {1, 2, 3, 4});
    Bytes badMagic = good;
    badMagic[3] = 'X';
    // Ten bytes hold the magic and the width, but no height.
    Bytes noSizes(good.begin(), good.begin() + 10);
    Bytes cutCodes(good.begin(), good.end() - 1);
    // A 1 and then four 9s make five pixels, one more than 2 x 2 has room for.
    Bytes runPastEnd = imageRecord(2, 2, 0, {1, 0, 9, 4});
    // Claims 65535 x 65535 pixels with a handful of code bytes: refused
    // before anything is allocated for it.
    Bytes huge = imageRecord(65535, 65535, 0, {0, 1, 255, 0, 1, 255});
    // Even a 0 x 0 picture needs its marker, so the 12 bytes left here are one too few.
    Bytes noMarker = imageRecord(0, 0, 0, {});
    noMarker.pop_back();

    for (const Bytes* data : {&badMagic, &noSizes, &cutCodes, &runPastEnd, &huge, &noMarker}) {
        ResourceStream stream;
        stream.openMemory(data->data(), static_cast<int32_t>(data->size()));
        Image image;
        // A new Image is 16 x 16. Filling it with 42 makes it visible if a failed read clears or
        // replaces the pixels.
        image.fillRect(0, 0, 16, 16, 42);
        EXPECT_FALSE(image.readFrom(stream));
        EXPECT_EQ(stream.position, 0);
        EXPECT_EQ(image.width, 16);
        EXPECT_EQ(image.height, 16);
        EXPECT_EQ(image.pixels[255], 42);
    }

    // A picture of no pixels is a valid record: its marker and nothing else.
    Bytes empty = imageRecord(0, 5, 7, {});
    ResourceStream stream;
    stream.openMemory(empty.data(), static_cast<int32_t>(empty.size()));
    Image image;
    EXPECT_TRUE(image.readFrom(stream));
    EXPECT_EQ(image.pixelCount, 0);
    EXPECT_EQ(stream.remaining(), 0);
}

TEST(ResourceStreamTest, ReadsStayInsideTheData) {
    const Bytes data = {'a', 'b', 0, 0x12, 0x34, 0x56};
    ResourceStream stream;
    stream.openMemory(data.data(), static_cast<int32_t>(data.size()));
    // A magic is compared together with its closing zero: "abc" fails at the third byte and moves
    // nothing, while "ab" takes three bytes, so the next number starts at offset 3.
    EXPECT_FALSE(stream.matchMagic("abc"));
    EXPECT_EQ(stream.position, 0);
    EXPECT_TRUE(stream.matchMagic("ab"));
    EXPECT_EQ(stream.readU16(), 0x1234);
    EXPECT_EQ(stream.cursor(), data.data() + 5);
    EXPECT_EQ(stream.readU16(), 0); // one byte left: no read, no move
    EXPECT_EQ(stream.position, 5);
    EXPECT_FALSE(stream.matchMagic(""));
    // Skipping too far stops at the end of the data, so the remaining count does not go negative.
    stream.skip(1000);
    EXPECT_EQ(stream.remaining(), 0);

    // A stream that was never opened behaves like one with nothing left to read.
    ResourceStream none;
    EXPECT_EQ(none.cursor(), nullptr);
    EXPECT_EQ(none.readU16(), 0);
    EXPECT_FALSE(none.matchMagic("mzb/rle"));
}

TEST(ResourceStreamTest, OpensFilesForTextNamesOnly) {
    TempFile file({1, 2, 3});
    TempFile empty({});
    ResourceStream stream;
    ASSERT_TRUE(stream.open(file.path));
    EXPECT_FALSE(stream.fromResource);
    EXPECT_EQ(stream.size, 3);
    EXPECT_EQ(stream.readU16(), 0x0102);
    // An empty file is refused just like a missing one.
    EXPECT_FALSE(stream.open(empty.path));
    EXPECT_FALSE(stream.open(file.path + ".missing"));
    EXPECT_FALSE(stream.open(987654)); // an id with no resource is never a file
}

// The pictures differ in width, so a list of widths shows which ones a set holds and in what
// order. A width of 16 marks a record that could not be read.
class ImageSetTest : public ::testing::Test {
protected:
    // Three pictures 1x1, 2x1 and 3x1, pixel values 1, 2, 3.
    Bytes threeRecords() {
        // The second record is written as a run, 0 2 2: the marker, the value 2, two times.
        return imageSetBytes({imageRecord(1, 1, 0, {1}), imageRecord(2, 1, 0, {0, 2, 2}), imageRecord(3, 1, 0, {3, 3, 3})});
    }
    static std::vector<int> widths(const ImageSet& set) {
        std::vector<int> w;
        for (int i = 0; i < set.count; i++) w.push_back(set.images[i]->width);
        return w;
    }
};

TEST_F(ImageSetTest, LoadAppendsAndSelectsTheLast) {
    TempFile file(threeRecords());
    ImageSet set;
    ASSERT_TRUE(set.load(file.path));
    EXPECT_EQ(widths(set), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(set.current, set.images[2]);
    // Loading selects the last picture it appended: index 2 of three, then 5 of six after the same
    // file is loaded again.
    EXPECT_EQ(set.currentIndex, 2u);

    ASSERT_TRUE(set.load(file.path));
    EXPECT_EQ(widths(set), (std::vector<int>{1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(set.currentIndex, 5u);
    set.select(1);
    EXPECT_EQ(set.current->pixels[1], 2);

    set.clear();
    // After clearing, the array pointer is null too, so the count has to be checked before
    // indexing.
    EXPECT_EQ(set.count, 0);
    EXPECT_EQ(set.current, nullptr);
    EXPECT_EQ(set.images, nullptr);
}

TEST_F(ImageSetTest, WhatACountOrAFileThatLiesGives) {
    struct Case {
        const char* what;
        Bytes bytes;
        bool loads;
        std::vector<int> widths; // after loading into a set that holds one 7x1 picture
    };
    Bytes broken = threeRecords();
    // Byte 19: 2 for the count, 14 for the first record and 3 into the second magic.
    broken[2 + 8 + 4 + 1 + 1 + 3] = 'X'; // the second record's magic
    const Case cases[] = {
        {"count 0", imageSetBytes({}), true, {7}},
        // A record that fails keeps its 16 x 16 picture and does not move the
        // stream, so every record after it fails the same way.
        {"a bad magic", broken, true, {7, 1, 16, 16}},
        {"more records counted than stored", imageSetBytes({imageRecord(1, 1, 0, {1})}, 4), true, {7, 1, 16, 16, 16}},
        {"too short for a count", {0}, false, {7}},
        {"an empty file", {}, false, {7}},
    };
    for (const Case& c : cases) {
        TempFile file(c.bytes);
        ImageSet set;
        // The picture already in the set must stay in front, whether the load works or not.
        set.append(solidImage(7, 1, 0));
        // A true result means that the count could be read, not that the pictures are good: the
        // bad magic case returns true with two 16 x 16 pictures.
        EXPECT_EQ(set.load(file.path), c.loads) << c.what;
        EXPECT_EQ(widths(set), c.widths) << c.what;
    }
    ImageSet set;
    EXPECT_FALSE(set.load("/nonexistent/didavav/set"));
    EXPECT_EQ(set.count, 0);
}

// The index is cut to 16 bits before it is compared with the count, and one out of range leaves
// the selection alone. With three pictures 0x10002 becomes 2 and is taken, 0x10003 becomes 3 and
// is ignored, -1 becomes 65535 and is ignored, and 0x7FFF0000 becomes 0.
TEST_F(ImageSetTest, SelectUsesTheLow16Bits) {
    ImageSet set;
    for (int i = 0; i < 3; i++) set.append(solidImage(i + 1, 1, 0));
    struct Case {
        int32_t index;
        uint32_t selected; // starting from 1
    };
    const Case cases[] = {{2, 2}, {3, 1}, {0x10002, 2}, {0x10003, 1}, {-1, 1}, {0x7FFF0000, 0}};
    for (const Case& c : cases) {
        // Start from 1, which no accepted index in the table gives, so an ignored index can be
        // told from an accepted one.
        set.select(1);
        set.select(c.index);
        EXPECT_EQ(set.currentIndex, c.selected) << c.index;
        EXPECT_EQ(set.current, set.images[c.selected]) << c.index;
    }
    // With no pictures, selecting leaves the current one null and drawing must cope with that.
    ImageSet empty;
    empty.select(0);
    EXPECT_EQ(empty.current, nullptr);
    empty.draw(0, 0);
}

TEST_F(ImageSetTest, DrawFrameChangesTheSelectionForEveryLaterDraw) {
    // The four draws land side by side, so the row of memory records which picture was selected at
    // each: 10 10 after frame 0, 20 20 after frame 1.
    MemoryScreen target(8, 1);
    Screen* saved = theScreen;
    theScreen = &target.screen;
    ImageSet set;
    set.append(solidImage(1, 1, 10));
    set.append(solidImage(1, 1, 20));
    set.drawFrame(0, 0, 0);
    set.draw(1, 0);
    set.drawFrame(2, 0, 1);
    set.draw(3, 0);
    // Put back before the test ends, since the global would otherwise point to a Screen that is
    // destroyed with target.
    theScreen = saved;
    EXPECT_EQ(target.memory, (Bytes{10, 10, 20, 20, 0, 0, 0, 0}));
}

TEST(ImageLoadTest, LoadsOnePictureFromAFile) {
    // The marker is 9: a plain 4, then a run of one 5.
    TempFile file(imageRecord(2, 1, 9, {4, 9, 5, 1}));
    Image image;
    ASSERT_TRUE(image.loadResource(file.path));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 2), (Bytes{4, 5}));
    // A failed load keeps the picture read before.
    EXPECT_FALSE(image.loadResource(4242));
    EXPECT_EQ(image.width, 2);

    Image viaBitmap(file.path.c_str()); // the image format comes first
    EXPECT_EQ(viaBitmap.width, 2);
}

namespace {

// A .bmp file: "BM", the file size, 0, the offset of the rows, then `info`
// (whose rows start `rowsAt` bytes in).
Bytes bmpFile(const Bytes& info, uint32_t rowsAt) {
    Bytes file = {'B', 'M'};
    appendLittle(file, static_cast<uint32_t>(14 + info.size()), 4);
    appendLittle(file, 0, 4);
    // The file header is 2 + 4 + 4 + 4 = 14 bytes. The stored offset counts from the start of the
    // file, rowsAt from the start of the info header.
    appendLittle(file, 14 + rowsAt, 4);
    file.insert(file.end(), info.begin(), info.end());
    return file;
}

} // namespace

TEST(ImageLoadTest, LoadsEightBitBitmapFilesBottomUp) {
    // 3 x 2, rows padded to 4 bytes, bottom row first.
    const Bytes rows = {4, 5, 236, 0, 1, 2, 3, 0};
    // The rows start after the 40-byte header and two colours of 4 bytes. Pixel values beyond
    // those two colours, such as 5 and 236, still arrive as stored.
    Bytes file = bmpFile(bitmapBytes(3, 2, 8, 2, 2, rows), 40 + 2 * 4);

    TempFile bmp(file);
    Image image;
    ASSERT_TRUE(image.loadBitmap(bmp.path));
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // The second stored row is the top one, and the padding byte of each row is dropped.
    EXPECT_EQ(Bytes(image.pixels, image.pixels + 6), (Bytes{1, 2, 3, 4, 5, 236}));
    EXPECT_FALSE(image.hasTransparency); // 236 is the last pixel

    // Rows missing at the end, or a header cut short: refused, nothing changes.
    for (size_t keep : {file.size() - 1, size_t{14 + 20}, size_t{10}}) {
        // Of 70 bytes, 69 lose only a padding byte and are still refused, 34 end inside the info
        // header and 10 inside the file header.
        TempFile cut(Bytes(file.begin(), file.begin() + static_cast<long>(keep)));
        Image kept;
        EXPECT_FALSE(kept.loadBitmap(cut.path)) << keep;
        EXPECT_EQ(kept.width, 16);
    }
}

TEST(ImageLoadTest, OtherDepthsGiveTheSizeButNoPixels) {
    // At 24 bits a row of two pixels takes 6 bytes, padded to 8, so the 16 bytes are complete. The
    // pixels stay 0 although the file is full of 0xAB.
    TempFile bmp(bmpFile(bitmapBytes(2, 2, 24, 0, 0, Bytes(16, 0xAB)), 40));
    Image image;
    ASSERT_TRUE(image.loadBitmap(bmp.path));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels[0], 0);

    // A stated size the rows cannot be there for, or a depth no bitmap has,
    // is no bitmap: refused before anything is allocated for it.
    struct Refused {
        int32_t width, height;
        uint16_t depth;
    };
    const Refused refused[] = {{60000, 60000, 24}, {100000, 100000, 0}, {INT32_MAX, INT32_MAX, 1}, {2, 2, 7}, {0, 2, 8}};
    for (const Refused& r : refused) {
        // Only 16 bytes of rows follow, while 60000 pixels at 24 bits need 180000 for a single
        // row. The 2 x 2 case fails on its depth alone. A width of 0 is refused here, though an
        // image record may have it.
        Bytes big = bitmapBytes(r.width, r.height, r.depth, 0, 0, Bytes(16, 0));
        EXPECT_FALSE(image.readBitmapResource(big.data(), static_cast<uint32_t>(big.size()))) << r.width << " " << r.depth;
        EXPECT_EQ(image.width, 2);
    }
}
