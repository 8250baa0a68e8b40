// The encoder of the resource compiler against the program's own decoder,
// and against the rules the program's data follows.
#include <gtest/gtest.h>

#include <random>

#include "gfx/Image.h"
#include "gfx/ImageSet.h"
#include "gfx/ResourceStream.h"
#include "tools/rescomp/RleEncoder.h"

namespace {

struct Picture {
    const char* name;
    int width, height;
    std::vector<uint8_t> pixels;
};

std::vector<Picture> pictures() {
    std::vector<Picture> list;
    list.push_back({"single pixel", 1, 1, {7}});
    list.push_back({"one long run across rows", 40, 30, std::vector<uint8_t>(1200, 3)});
    // Three is the longest run that has to stay literal. Rows of 25 pixels are not a multiple of
    // 3, so runs also cross row ends, and the 625th pixel is left as a run of one.
    std::vector<uint8_t> stripes(25 * 25);
    for (size_t i = 0; i < stripes.size(); ++i) stripes[i] = static_cast<uint8_t>((i / 3) % 2 ? 236 : 9);
    list.push_back({"runs of exactly three", 25, 25, stripes});
    std::vector<uint8_t> edges;
    // The count of a run is one byte, so one code covers at most 255 pixels. 258 can be split into
    // 255 and three literals, 259 into 255 and a run of 4, and 510 into two full runs. The 0xAA
    // after each run keeps it apart from the next.
    for (int n : {1, 2, 3, 4, 5, 254, 255, 256, 257, 258, 259, 510, 511}) {
        edges.insert(edges.end(), n, static_cast<uint8_t>(n % 2 ? 40 : 41));
        edges.push_back(0xAA);
    }
    list.push_back({"run lengths around the limits", static_cast<int>(edges.size()), 1, edges});
    // With all 256 values in the picture none is free to be the marker, so the pixels equal to the
    // marker have to be written as runs.
    std::vector<uint8_t> every(256 * 3);
    for (size_t i = 0; i < every.size(); ++i) every[i] = static_cast<uint8_t>(i % 256);
    list.push_back({"every byte value used", 256, 3, every});
    // The fixed seed gives the same picture each time. About one pixel in six gets a random value
    // and the others are 17, which mixes runs of many lengths with lone pixels.
    std::mt19937 rng(12345);
    std::vector<uint8_t> noise(420 * 300);
    for (auto& p : noise) p = static_cast<uint8_t>(rng() % 6 == 0 ? rng() % 256 : 17);
    list.push_back({"full-screen noise", 420, 300, noise});
    return list;
}

// Walks the codes of a record and checks the rules the program's data keeps.
void expectEncodingRules(const std::vector<uint8_t>& record, const Picture& pic) {
    // The marker follows 12 header bytes, and the codes begin at byte 13.
    ASSERT_GE(record.size(), 13u);
    const uint8_t marker = record[12];
    bool used[256] = {};
    for (uint8_t p : pic.pixels) used[p] = true;
    // The marker has to be the smallest value that no pixel has: for the stripes of 9 and 236 that
    // is 0. When all values occur, the choice of marker is not checked.
    uint8_t smallestUnused = 0;
    bool all = true;
    for (int v = 0; v < 256; ++v)
        if (!used[v]) {
            smallestUnused = static_cast<uint8_t>(v);
            all = false;
            break;
        }
    if (!all) {
        EXPECT_EQ(marker, smallestUnused);
    }
    size_t j = 13, produced = 0, total = pic.pixels.size();
    // -1 equals no byte, so the first literal, like the first one after a run, starts its count at
    // 1.
    int literalRun = 0, literalValue = -1;
    while (produced < total) {
        ASSERT_LT(j, record.size());
        if (record[j] == marker) {
            ASSERT_LT(j + 2, record.size());
            uint8_t count = record[j + 2];
            EXPECT_GT(count, 0) << "a run of count 0";
            // A run takes three bytes (marker, value, count), so it beats literals only from four
            // pixels on. A pixel equal to the marker cannot stand as a literal, since it would
            // read as the start of a run, and so its run may be as short as 1.
            if (record[j + 1] != marker) {
                EXPECT_GE(count, 4) << "a short run of a value that could be literal";
            }
            produced += count;
            EXPECT_LE(produced, total) << "a run past the end of the picture";
            j += 3;
            literalRun = 0;
            literalValue = -1;
        } else {
            literalRun = record[j] == literalValue ? literalRun + 1 : 1;
            literalValue = record[j];
            EXPECT_LE(literalRun, 3) << "more than three equal literals";
            ++produced;
            ++j;
        }
    }
    // The loop ends as soon as enough pixels are produced, so bytes left over after the last code
    // show up only here.
    EXPECT_EQ(j, record.size()) << "the record must end with its last code";
}

} // namespace

TEST(RleEncoder, RoundTripsThroughTheDecoderAndKeepsTheRules) {
    for (const Picture& pic : pictures()) {
        SCOPED_TRACE(pic.name);
        std::vector<uint8_t> record = encodeImageRecord(pic.width, pic.height, pic.pixels);
        expectEncodingRules(record, pic);
        ResourceStream stream;
        stream.openMemory(record.data(), static_cast<int32_t>(record.size()));
        Image image;
        ASSERT_TRUE(image.readFrom(stream));
        EXPECT_EQ(stream.position, static_cast<int32_t>(record.size()));
        ASSERT_EQ(image.width, pic.width);
        ASSERT_EQ(image.height, pic.height);
        // std::equal is told only where the expected pixels end, so width and height must have
        // matched before the decoded pixels are read.
        EXPECT_TRUE(std::equal(pic.pixels.begin(), pic.pixels.end(), image.pixels));
    }
}

TEST(RleEncoder, PackedSetLoadsEveryPictureInOrder) {
    std::vector<Picture> list = pictures();
    std::vector<std::vector<uint8_t>> records;
    for (const Picture& pic : list) records.push_back(encodeImageRecord(pic.width, pic.height, pic.pixels));
    std::vector<uint8_t> set = packImageSet(records);
    // The set opens with the number of pictures, high byte first: the six pictures give 0 and 6.
    ASSERT_EQ(set[0] * 256 + set[1], static_cast<int>(list.size()));

    ResourceStream stream;
    stream.openMemory(set.data(), static_cast<int32_t>(set.size()));
    ImageSet images;
    ASSERT_TRUE(images.readFrom(stream));
    ASSERT_EQ(images.count, static_cast<int32_t>(list.size()));
    for (size_t i = 0; i < list.size(); ++i) {
        SCOPED_TRACE(list[i].name);
        EXPECT_EQ(images.images[i]->width, list[i].width);
        EXPECT_TRUE(std::equal(list[i].pixels.begin(), list[i].pixels.end(), images.images[i]->pixels));
    }
    EXPECT_EQ(stream.position, static_cast<int32_t>(set.size()));
}
