// The file of a run's record (docs/record-format.md): magic and format
// version, a header naming the program and its resources and bounding the
// replay, the door's inputs compressed with zlib, and a trailer with the
// outcome the recording program saw. A record is outside input: decode
// checks every length and checksum and refuses, with a reason a player can
// read, anything damaged, truncated, oversized or foreign.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Entry.h"

namespace platform {

class RecordFile {
public:
    static constexpr uint16_t FORMAT_VERSION = 1;
    // Limits that keep a hostile record from taking the machine: a game of
    // hours records a few megabytes of inputs at most.
    static constexpr size_t MAX_FILE_BYTES = 64u << 20;
    static constexpr size_t MAX_INPUT_BYTES = 256u << 20;
    static constexpr size_t MAX_VERSION_CHARS = 64;
    static constexpr uint32_t MAX_PASSES = 100000000; // about 46 days of play
    static constexpr uint64_t MAX_READS = uint64_t(1) << 31;

    std::string programVersion;
    uint64_t resourceDigest = 0;
    uint32_t passLimit = 0;      // a replay runs at most this many passes
    uint64_t readCount = 0;      // door reads the inputs hold, repeats counted
    std::vector<uint8_t> inputs; // the door's items, uncompressed

    // The trailer.
    uint32_t passes = 0;
    GameOutcome outcome;

    std::vector<uint8_t> encode() const;
    // False and `error` says why; `out` is then unspecified.
    static bool decode(const uint8_t* data, size_t size, RecordFile& out, std::string& error);

    // The version and digest of the program that runs now.
    static std::string runningVersion();
    static uint64_t runningResourceDigest();

    // Reads a whole file, refusing one larger than MAX_FILE_BYTES.
    static bool readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);
    // Writes next to `path` and renames over it, so a reader never sees
    // half a record.
    static bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error);
    // Whether writeFile could write there, tried before a game is played
    // so that nobody plays a whole game for a record that cannot be kept.
    // Leaves nothing behind.
    static bool canWrite(const std::string& path, std::string& error);
};

} // namespace platform
