/*
 * Turns a run's record into bytes and back, and moves those bytes to and from disk. encode appends
 * the fields in a fixed order and closes with a checksum over all bytes before it. decode reads
 * the same order through a Cursor, tests the declared sizes before it unpacks the inputs, and last
 * walks the items to compare them with the read count. A change of layout therefore has to be made
 * in both, together with FORMAT_VERSION. Writing goes through a ".part" file that is renamed into
 * place.
 */
#include "platform/common/RecordFile.h"

#include <zlib.h>

#include <cstdio>
#include <cstring>

#include "platform/Resources.h"
#include "platform/common/DoorItem.h"

#ifndef DIDAVAV_VERSION
#define DIDAVAV_VERSION "unknown"
#endif

namespace platform {

namespace {

constexpr uint8_t MAGIC[8] = {'D', 'D', 'V', 'R', 'E', 'C', 0x1A, '\n'};
// zlib cannot shrink anything by more than about 1032 to 1; a header that
// claims more is lying, and is refused before anything is allocated.
constexpr uint64_t MAX_RATIO = 1100;

void put8(std::vector<uint8_t>& out, uint8_t v) { out.push_back(v); }
// Lowest byte first whatever the machine's own order: 0x0102 goes out as 02 01. Cursor::number
// undoes this.
void put16(std::vector<uint8_t>& out, uint16_t v) {
    for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void put64(std::vector<uint8_t>& out, uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Reads little-endian numbers and never past the end.
class Cursor {
public:
    Cursor(const uint8_t* bytes, size_t length) : data(bytes), size(length) {}
    bool take(size_t count, const uint8_t*& out) {
        // Compared with what is left rather than by adding to `at`, so a huge count cannot wrap
        // around. `at` never passes size, and a refused take moves nothing.
        if (count > size - at) return false;
        out = data + at;
        at += count;
        return true;
    }
    // Puts sizeof(T) bytes together, lowest first, so the width of the caller's variable decides
    // how much is read. On failure the value stays as it was.
    template <typename T>
    bool number(T& value) {
        const uint8_t* bytes = nullptr;
        if (!take(sizeof(T), bytes)) return false;
        uint64_t v = 0;
        for (size_t i = 0; i < sizeof(T); ++i) v |= static_cast<uint64_t>(bytes[i]) << (8 * i);
        value = static_cast<T>(v);
        return true;
    }
    size_t position() const { return at; }
    size_t left() const { return size - at; }

private:
    const uint8_t* data;
    size_t size;
    size_t at = 0;
};

// zlib takes the length as a uInt, so longer data is fed in pieces of at most 1 GiB; the running
// crc joins them into one checksum.
uint32_t crcOf(const uint8_t* data, size_t size) {
    uLong crc = crc32(0L, nullptr, 0);
    while (size > 0) {
        uInt chunk = size > (1u << 30) ? (1u << 30) : static_cast<uInt>(size);
        crc = crc32(crc, data, chunk);
        data += chunk;
        size -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

// Walks every item: the stream must be whole, every repeat must follow an
// item, and the reads must add up to what the header says.
bool checkInputs(const std::vector<uint8_t>& inputs, uint64_t declaredReads, std::string& error) {
    size_t at = 0;
    uint64_t reads = 0;
    bool afterItem = false;
    DoorItem item;
    while (at < inputs.size()) {
        if (!DoorItem::readFrom(inputs.data(), inputs.size(), at, item)) {
            error = "its inputs are damaged (an unreadable item)";
            return false;
        }
        uint64_t count = 1;
        if (item.tag == DoorTag::REPEAT) {
            if (!afterItem || item.fields[0] < 1) {
                error = "its inputs are damaged (a repeat of nothing)";
                return false;
            }
            count = static_cast<uint64_t>(item.fields[0]);
        }
        // A repeat straight after a repeat is refused, so each one refers to the plain item just
        // before it. RunRecorder relies on this when it replays.
        afterItem = item.tag != DoorTag::REPEAT;
        // reads stays at or below MAX_READS, so the subtraction cannot wrap, where adding a huge
        // count first could. An item followed by a repeat of 4 makes 1 + 4 = 5 reads.
        if (count > RecordFile::MAX_READS - reads) {
            error = "it asks for more reads than any game makes";
            return false;
        }
        reads += count;
    }
    if (reads != declaredReads) {
        error = "its inputs do not add up to what its header says";
        return false;
    }
    return true;
}

} // namespace

std::vector<uint8_t> RecordFile::encode() const {
    std::vector<uint8_t> out(MAGIC, MAGIC + sizeof MAGIC);
    put16(out, FORMAT_VERSION);
    // Cut to what decode accepts; the length then also fits its single byte.
    std::string version = programVersion.substr(0, MAX_VERSION_CHARS);
    put8(out, static_cast<uint8_t>(version.size()));
    out.insert(out.end(), version.begin(), version.end());
    put64(out, resourceDigest);
    put32(out, passLimit);
    put64(out, readCount);

    // The size goes into compress2 as the room available and comes out as the length used, which
    // is why it is set again before the second attempt.
    uLongf packedSize = compressBound(static_cast<uLong>(inputs.size()));
    std::vector<uint8_t> packed(packedSize);
    // A zlib that only stores (the Node build's) still writes a zlib stream.
    if (compress2(packed.data(), &packedSize, inputs.data(), static_cast<uLong>(inputs.size()), 9) != Z_OK) {
        packedSize = compressBound(static_cast<uLong>(inputs.size()));
        if (compress2(packed.data(), &packedSize, inputs.data(), static_cast<uLong>(inputs.size()), Z_NO_COMPRESSION) != Z_OK) packedSize = 0;
    }
    packed.resize(packedSize);
    put32(out, static_cast<uint32_t>(inputs.size()));
    put32(out, static_cast<uint32_t>(packed.size()));
    // Taken over the unpacked inputs, so decode can check the result of unpacking apart from the
    // checksum of the file.
    put32(out, crcOf(inputs.data(), inputs.size()));
    out.insert(out.end(), packed.begin(), packed.end());

    put32(out, passes);
    put32(out, static_cast<uint32_t>(outcome.bestScore));
    put32(out, static_cast<uint32_t>(outcome.score));
    put32(out, static_cast<uint32_t>(outcome.level));
    put8(out, outcome.gameFinished ? 1 : 0);
    // The checksum is computed before put32 appends it, so it covers everything but itself.
    put32(out, crcOf(out.data(), out.size()));
    return out;
}

bool RecordFile::decode(const uint8_t* data, size_t size, RecordFile& out, std::string& error) {
    // A null pointer counts as an empty file and is refused below as no record.
    if (!data) size = 0;
    if (size > MAX_FILE_BYTES) {
        error = "it is larger than any record (" + std::to_string(size) + " bytes)";
        return false;
    }
    Cursor in(data, size);
    const uint8_t* magic = nullptr;
    if (!in.take(sizeof MAGIC, magic) || std::memcmp(magic, MAGIC, sizeof MAGIC) != 0) {
        // A file shorter than the magic that agrees with it as far as it goes, such as "DDV", is
        // called truncated; an empty one is not.
        error = size < sizeof MAGIC && size > 0 && std::memcmp(data, MAGIC, size) == 0 ? "it is truncated" : "it is not a record of this game";
        return false;
    }
    const char* truncated = "it is truncated";
    uint16_t format = 0;
    if (!in.number(format)) return error = truncated, false;
    // Tested before anything further is read, because the layout of the rest depends on the
    // format.
    if (format != FORMAT_VERSION) {
        error = "it is in record format " + std::to_string(format) + "; this program reads format " + std::to_string(FORMAT_VERSION);
        return false;
    }
    uint8_t versionLength = 0;
    const uint8_t* version = nullptr;
    if (!in.number(versionLength) || !in.take(versionLength, version)) return error = truncated, false;
    if (versionLength > MAX_VERSION_CHARS) return error = "its program version is too long", false;
    out.programVersion.assign(reinterpret_cast<const char*>(version), versionLength);
    uint32_t inputBytes = 0, packedBytes = 0, inputCrc = 0;
    if (!in.number(out.resourceDigest) || !in.number(out.passLimit) || !in.number(out.readCount) || !in.number(inputBytes) ||
        !in.number(packedBytes) || !in.number(inputCrc))
        return error = truncated, false;
    if (out.passLimit > MAX_PASSES) return error = "it declares more passes than any game runs", false;
    if (out.readCount > MAX_READS) return error = "it declares more reads than any game makes", false;
    if (inputBytes > MAX_INPUT_BYTES) return error = "its inputs are larger than any game's", false;
    const uint8_t* packed = nullptr;
    if (!in.take(packedBytes, packed)) return error = truncated, false;
    // The 64 bytes of allowance leave room for very short streams: 0 packed bytes may claim up to
    // 64 * 1100 = 70400. The sum is done in 64 bits and cannot overflow.
    if (inputBytes > (static_cast<uint64_t>(packedBytes) + 64) * MAX_RATIO) return error = "its inputs are damaged (impossible size)", false;

    uint32_t bestScore = 0, score = 0, level = 0, crc = 0;
    uint8_t finished = 0;
    if (!in.number(out.passes) || !in.number(bestScore) || !in.number(score) || !in.number(level) || !in.number(finished))
        return error = truncated, false;
    // Marks where the stored checksum begins, which is where the bytes it covers end.
    size_t covered = in.position();
    if (!in.number(crc)) return error = truncated, false;
    if (in.left() != 0) return error = "it has bytes after its end", false;
    if (crc != crcOf(data, covered)) return error = "it is damaged (checksum mismatch)", false;
    if (finished > 1) return error = "its trailer is damaged", false;
    // A replay is stopped at passLimit, so a higher pass count could not be reached.
    if (out.passes > out.passLimit) return error = "its trailer claims more passes than its header allows", false;
    // encode wrote these as unsigned bits; a value of -1 travels as 0xFFFFFFFF and comes back as
    // -1.
    out.outcome.bestScore = static_cast<int32_t>(bestScore);
    out.outcome.score = static_cast<int32_t>(score);
    out.outcome.level = static_cast<int32_t>(level);
    out.outcome.gameFinished = finished == 1;

    out.inputs.assign(inputBytes, 0);
    // Goes in as the room in the buffer and comes out as the bytes produced; a stream shorter than
    // declared is caught by the comparison below.
    uLongf unpacked = inputBytes;
    int status = uncompress(out.inputs.data(), &unpacked, packed, packedBytes);
    // No packed bytes at all stand for empty inputs, though they are no zlib stream and uncompress
    // reports an error for them.
    if (inputBytes == 0 && packedBytes == 0) status = Z_OK, unpacked = 0;
    if (status != Z_OK || unpacked != inputBytes) return error = "its inputs are damaged (they do not decompress)", false;
    if (crcOf(out.inputs.data(), out.inputs.size()) != inputCrc) return error = "its inputs are damaged (checksum mismatch)", false;
    return checkInputs(out.inputs, out.readCount, error);
}

std::string RecordFile::runningVersion() { return DIDAVAV_VERSION; }

uint64_t RecordFile::runningResourceDigest() {
    // Computed on the first call and kept, so the resources must not change while the program
    // runs.
    static uint64_t digest = [] {
        // FNV-1a over every entry's type, id, size and bytes.
        uint64_t h = 0xcbf29ce484222325ull;
        auto mix = [&h](uint8_t byte) { h = (h ^ byte) * 1099511628211ull; };
        auto mix32 = [&mix](uint32_t v) {
            for (int i = 0; i < 4; ++i) mix(static_cast<uint8_t>(v >> (8 * i)));
        };
        for (uint32_t i = 0; i < resourceCount(); ++i) {
            ResourceType type{};
            int id = 0;
            ResourceBytes bytes;
            if (!resourceAt(i, type, id, bytes)) continue;
            mix32(static_cast<uint32_t>(type));
            mix32(static_cast<uint32_t>(id));
            // With the size mixed in ahead of the bytes, data that moves across the border of two
            // entries changes the digest: "ab" and "c" differ from "a" and "bc".
            mix32(bytes.size);
            for (uint32_t b = 0; b < bytes.size; ++b) mix(bytes.data[b]);
        }
        return h;
    }();
    return digest;
}

bool RecordFile::readFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
    bytes.clear();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open it";
        return false;
    }
    uint8_t chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
        // Tested before the chunk is added, so the vector does not grow past the limit. On failure
        // it keeps what was read so far.
        if (bytes.size() + got > MAX_FILE_BYTES) {
            std::fclose(file);
            error = "it is larger than any record";
            return false;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    // fread returns 0 both at the end and on an error; the stream has to be asked which it was
    // before it is closed.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) {
        error = "cannot read it";
        return false;
    }
    return true;
}

bool RecordFile::canWrite(const std::string& path, std::string& error) {
    // The same name writeFile uses, so the trial meets the same obstacles while a record already
    // at `path` is left alone.
    std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path;
        return false;
    }
    std::fclose(file);
    std::remove(temporary.c_str());
    return true;
}

bool RecordFile::writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
    std::string temporary = path + ".part";
    std::FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) {
        error = "cannot create " + temporary;
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The calls stand left of && so that they run even after a failed write: the file has to be
    // closed either way, and a full disk may show only when the buffer is flushed.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    // An earlier record at `path` is replaced only once the new one has been written and closed
    // without error.
    if (!ok || std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace platform
