/*
 * Feeds hand-built and real WAVE images to parseWave and checks which of them parse and which
 * bytes come out as format and data. The format bytes are judged separately by readSoundFormat,
 * which is stricter, so an image can parse and still hold a format that is refused. The last two
 * tests run both steps over the game's sounds, first from the source files and then from the
 * resource table; they share one list of ids, names and lengths and one check of format and
 * length.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/Resources.h"
#include "platform/common/SoundFormat.h"
#include "sound/Wave.h"
#include "unit/sound/SoundFixtures.h"

TEST(ParseWaveTest, FindsFormatAndDataOrFails) {
    const Bytes samples = {128, 200, 56, 128, 130, 126};
    const Chunk fmt{"fmt ", pcmFormat()};
    const Chunk data{"data", samples};
    const Chunk list{"LIST", {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 3, 0, 0, 0, 'a', 'b', 0, 0}};
    // formatSize and data count only where parses is true; the failing rows leave them at their
    // defaults.
    struct Case {
        const char* what;
        Bytes image;
        bool parses;
        uint32_t formatSize = 16;
        Bytes data = {};
    };
    const Bytes odd = {1, 2, 3};
    // With fmt and data in place the RIFF size should be 4 + 8 + 16 + 8 + 6 = 42. A size of 28
    // hides the data chunk and fails, 32 reaches into its header and still yields all six samples,
    // and 43 is one too many and is tolerated. A data size of 0xFFFFFFF8 becomes 0 when 8 is added
    // in 32 bits, so a bounds check that adds first would let it through.
    const Case cases[] = {
        {"fmt then data", waveImage({fmt, data}), true, 16, samples},
        {"data before fmt", waveImage({data, fmt}), true, 16, samples},
        {"a LIST before and after is skipped", waveImage({list, fmt, list, data, list}), true, 16, samples},
        {"an odd chunk is padded to even", waveImage({fmt, {"junk", odd}, data}), true, 16, samples},
        {"an odd data chunk keeps its size", waveImage({fmt, {"data", odd}, list}), true, 16, odd},
        {"a fmt of 14 bytes is enough", waveImage({{"fmt ", pcmFormat(14)}, data}), true, 14, samples},
        {"the first fmt and the first data count", waveImage({fmt, data, {"fmt ", pcmFormat(12)}, {"data", odd}}), true,
            16, samples},
        {"an empty data chunk", waveImage({fmt, {"data", {}}}), true, 16, {}},
        {"a fmt of 12 bytes fails", waveImage({{"fmt ", pcmFormat(12)}, data}), false},
        {"a RIFF size that ends before the data", waveImage({fmt, data}, 4 + 8 + 16), false},
        {"a RIFF size that ends inside the data header", waveImage({fmt, data}, 4 + 8 + 16 + 4), true, 16, samples},
        {"a RIFF size beyond the image with both chunks inside", waveImage({fmt, data}, 4 + 8 + 16 + 8 + 6 + 1), true, 16,
            samples},
        {"a RIFF size beyond the image before the data", waveImage({fmt}, 4 + 8 + 16 + 8 + 6), false},
        {"no data chunk", waveImage({fmt, list}), false},
        {"no fmt chunk", waveImage({data}), false},
        {"a data size beyond the image", waveImage({fmt, {"data", samples, 7}}), false},
        {"a fmt size beyond the image", waveImage({data, {"fmt ", pcmFormat(), 17}}), false},
        {"a huge skipped chunk ends the walk", waveImage({fmt, {"junk", odd, 0xFFFFFFFF}, data}), false},
        {"a huge data size does not wrap", waveImage({fmt, {"data", samples, 0xFFFFFFF8}}), false},
        {"not RIFF", [&] { Bytes b = waveImage({fmt, data}); b[0] = 'X'; return b; }(), false},
        {"not WAVE", [&] { Bytes b = waveImage({fmt, data}); b[11] = 'X'; return b; }(), false},
        {"only the RIFF header", waveImage({}), false},
        {"nothing", {}, false},
    };
    for (const Case& c : cases) {
        WaveImage wave;
        // A copy of exactly the image's size, so that reading past it is
        // caught by the sanitizers.
        Bytes image(c.image);
        // A wrong outcome ends the test here, since the checks below would otherwise read through
        // pointers that may not be set.
        ASSERT_EQ(parseWave(image.empty() ? nullptr : image.data(), static_cast<uint32_t>(image.size()), wave), c.parses)
            << c.what;
        if (!c.parses) {
            // Both pointers must be null after a failure, even where one of the two chunks was
            // whole and could be found.
            EXPECT_EQ(wave.format, nullptr) << c.what;
            EXPECT_EQ(wave.data, nullptr) << c.what;
            continue;
        }
        EXPECT_EQ(wave.formatSize, c.formatSize) << c.what;
        // Fourteen bytes is the shortest format among the rows that parse, so this many can be
        // compared in each of them.
        EXPECT_EQ(Bytes(wave.format, wave.format + 14), pcmFormat(14)) << c.what;
        EXPECT_EQ(Bytes(wave.data, wave.data + wave.dataSize), c.data) << c.what;
    }
}

// The whole image has 62 bytes, and its RIFF size stays 54 in every cut that still holds it. Cuts
// of 0 to 48 bytes must fail and cuts of 49 to 61 must parse, so neither the pad byte after the
// five samples nor the LIST chunk is needed.
TEST(ParseWaveTest, ACutImageParsesOnlyWhileFormatAndDataAreWhole) {
    const Bytes image = waveImage({{"fmt ", pcmFormat()}, {"data", {1, 2, 3, 4, 5}}, {"LIST", {'I', 'N', 'F', 'O'}}});
    const size_t dataEnd = 12 + 8 + 16 + 8 + 5; // the walk stops there: nothing after it is read
    for (size_t size = 0; size < image.size(); ++size) {
        Bytes cut(image.begin(), image.begin() + static_cast<long>(size));
        WaveImage wave;
        EXPECT_EQ(parseWave(cut.data(), static_cast<uint32_t>(cut.size()), wave), size >= dataEnd) << size << " bytes";
    }
}

TEST(SoundFormatTest, AcceptsOnlyConsistentPcm) {
    struct Case {
        const char* what;
        Bytes format;
        bool accepted;
    };
    // Overwrites bytes of the good format from offset `at` on, so that a row differs in one field:
    // with(8, {0x41}) turns the byte rate 8000 (0x1F40) into 8001, which no longer equals the
    // sample rate times the block size.
    auto with = [](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes f = pcmFormat();
        std::copy(bytes.begin(), bytes.end(), f.begin() + static_cast<long>(at));
        return f;
    };
    // In the stereo row 0xAC44 is 44100 and 0x2B110 is 176400, which is 44100 blocks of 4 bytes. A
    // format of 14 bytes passes parseWave but is refused here, because the sample size sits in
    // bytes 14 and 15. The row with 99 per second agrees in all its fields, so only the rate
    // itself can refuse it.
    const Case cases[] = {
        {"the game's format", pcmFormat(), true},
        {"with an extra size field", pcmFormat(18), true},
        {"16-bit stereo 44100", {1, 0, 2, 0, 0x44, 0xAC, 0, 0, 0x10, 0xB1, 2, 0, 4, 0, 16, 0}, true},
        {"14 bytes leave no sample size", pcmFormat(14), false},
        {"not PCM", with(0, {3}), false},
        {"no channels", with(2, {0}), false},
        {"a byte rate that does not follow", with(8, {0x41}), false},
        {"a block size that does not follow", with(12, {2}), false},
        {"12-bit samples", with(14, {12}), false},
        {"99 per second", {1, 0, 1, 0, 99, 0, 0, 0, 99, 0, 0, 0, 1, 0, 8, 0}, false},
    };
    for (const Case& c : cases) {
        platform::SoundFormat format;
        EXPECT_EQ(platform::readSoundFormat(c.format.data(), static_cast<uint32_t>(c.format.size()), format), c.accepted)
            << c.what;
    }
}

namespace {

struct GameSound {
    int id;
    const char* file;
    double seconds;
};

const GameSound GAME_SOUNDS[] = {
    {290, "transmission", 1.78},
    {305, "remove", 0.17},
    {308, "house", 0.31},
    {309, "failure", 1.03},
    {310, "place", 0.09},
    {317, "deflector", 0.21},
    {320, "title", 1.11},
    {321, "fanfare1", 0.86},
    {322, "fanfare2", 1.39},
};

// A failed ASSERT leaves only this helper; the calling test goes on.
void expectGameFormat(const WaveImage& wave, const GameSound& s) {
    platform::SoundFormat format;
    ASSERT_TRUE(platform::readSoundFormat(wave.format, wave.formatSize, format)) << s.file;
    EXPECT_EQ(wave.formatSize, 16u) << s.file;
    EXPECT_EQ(format.channels, 1) << s.file;
    EXPECT_EQ(format.samplesPerSecond, 8000u) << s.file;
    EXPECT_EQ(format.bitsPerSample, 8) << s.file;
    // One sample is one byte here, so bytes / 8000 gives seconds. The margin of a tenth lets the
    // 1.78 seconds of sound 290 range from about 1.60 to 1.96.
    EXPECT_NEAR(wave.dataSize / 8000.0, s.seconds, 0.1 * s.seconds) << s.file;
}

} // namespace

TEST(GameSoundsTest, FilesHaveTheGameFormatAndLength) {
    int withList = 0;
    for (const GameSound& s : GAME_SOUNDS) {
        std::ifstream in(std::string(DIDAVAV_SOURCE_DIR) + "/resources/sounds/" + s.file + ".wav", std::ios::binary);
        // A file that cannot be opened gives an empty image, which then fails to parse and is
        // reported by its name.
        const Bytes image{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        WaveImage wave;
        ASSERT_TRUE(parseWave(image.data(), static_cast<uint32_t>(image.size()), wave)) << s.file;
        expectGameFormat(wave, s);
        // The loop must end where it began, or every repeat clicks.
        if (s.id == 290) {
            // Both samples become int before the subtraction, so the difference can be negative
            // and abs gives the height of the step.
            EXPECT_LE(std::abs(wave.data[0] - wave.data[wave.dataSize - 1]), 8) << s.file;
        }
        // The length is passed along because the image holds zero bytes, at which a plain C string
        // would end. The comparison adds 1 for a sound with a LIST chunk and 0 for one without.
        withList += std::string(reinterpret_cast<const char*>(image.data()), image.size()).find("LIST") != std::string::npos;
    }
    EXPECT_GE(withList, 1) << "no sound carries a LIST chunk for the reader to skip";
}

TEST(GameSoundsTest, ResourcesLoad) {
    platform::ResourceBytes probe;
    // Sound 290 stands for the whole table: without it the test is skipped, and with it all nine
    // sounds must load.
    if (!platform::findResource(platform::ResourceType::WAVE, 290, probe)) {
        GTEST_SKIP() << "the resource table lists no sounds yet";
    }
    for (const GameSound& s : GAME_SOUNDS) {
        WaveImage wave;
        ASSERT_TRUE(loadWaveResource(s.id, wave)) << s.id;
        expectGameFormat(wave, s);
    }
}
