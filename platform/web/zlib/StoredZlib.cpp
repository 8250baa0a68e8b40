/*
 * Computes two running checksums and writes and reads zlib streams made only of stored blocks.
 * compress2 checks the output room against compressBound, copies the input block by block and
 * closes the stream with its Adler-32. uncompress walks the same layout back and accepts the data
 * only if that sum matches. The functions share no state, so a checksum's caller carries the
 * running value from one piece to the next.
 */
#include "zlib.h"

namespace {

constexpr uLong MAX_STORED = 65535;

} // namespace

extern "C" {

uLong crc32(uLong crc, const Bytef* buf, uInt len) {
    if (!buf) return 0;
    uLong c = ~crc & 0xFFFFFFFFul;
    for (uInt i = 0; i < len; ++i) {
        c ^= buf[i];
        // One bit at a time with the reflected polynomial, so no table is needed.
        for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320ul ^ (c >> 1) : c >> 1;
    }
    return ~c & 0xFFFFFFFFul;
}

uLong adler32(uLong adler, const Bytef* buf, uInt len) {
    if (!buf) return 1;
    // The low half sums the bytes and the high half sums those sums. From 1, the single byte 97
    // makes both 98, giving 0x00620062.
    uLong a = adler & 0xFFFF, b = (adler >> 16) & 0xFFFF;
    for (uInt i = 0; i < len; ++i) {
        a = (a + buf[i]) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

// Two header bytes, five per stored block (one block even for nothing),
// the data, and the four of the check value.
uLong compressBound(uLong sourceLen) { return 2 + 5 * (sourceLen / MAX_STORED + 1) + sourceLen + 4; }

int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level) {
    if (level != Z_NO_COMPRESSION || !dest || !destLen || (!source && sourceLen)) return Z_STREAM_ERROR;
    if (*destLen < compressBound(sourceLen)) return Z_BUF_ERROR;
    Bytef* out = dest;
    *out++ = 0x78; // deflate, 32 KiB window
    *out++ = 0x01; // the fastest level, and the check bits
    uLong at = 0;
    // The body runs once even for empty input, since a stream needs a final block. 70000 bytes
    // become blocks of 65535 and 4465.
    do {
        uLong length = sourceLen - at > MAX_STORED ? MAX_STORED : sourceLen - at;
        bool last = at + length == sourceLen;
        *out++ = last ? 1 : 0;
        *out++ = static_cast<Bytef>(length);
        *out++ = static_cast<Bytef>(length >> 8);
        *out++ = static_cast<Bytef>(~length);
        *out++ = static_cast<Bytef>(~length >> 8);
        for (uLong i = 0; i < length; ++i) *out++ = source[at + i];
        at += length;
    } while (at < sourceLen);
    uLong check = adler32(1, source, static_cast<uInt>(sourceLen));
    *out++ = static_cast<Bytef>(check >> 24);
    *out++ = static_cast<Bytef>(check >> 16);
    *out++ = static_cast<Bytef>(check >> 8);
    *out++ = static_cast<Bytef>(check);
    *destLen = static_cast<uLongf>(out - dest);
    return Z_OK;
}

int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen) {
    if (!dest || !destLen || !source || sourceLen < 2) return Z_DATA_ERROR;
    // The method must be deflate, the two bytes a multiple of 31 (0x7801 is 31 times 991), and no
    // preset dictionary asked for.
    if ((source[0] & 0x0F) != 8 || ((source[0] << 8) | source[1]) % 31 != 0 || (source[1] & 0x20)) return Z_DATA_ERROR;
    uLong at = 2, written = 0;
    for (bool last = false; !last;) {
        if (sourceLen - at < 5) return Z_DATA_ERROR;
        Bytef header = source[at];
        last = header & 1;
        if ((header >> 1) & 3) return Z_DATA_ERROR; // a compressed block: not ours
        uLong length = source[at + 1] | (uLong(source[at + 2]) << 8);
        uLong inverse = source[at + 3] | (uLong(source[at + 4]) << 8);
        at += 5;
        if ((length ^ 0xFFFF) != inverse || sourceLen - at < length) return Z_DATA_ERROR;
        // On entry destLen holds the room in dest. It changes only on success, though dest may by
        // then be partly filled.
        if (*destLen - written < length) return Z_BUF_ERROR;
        for (uLong i = 0; i < length; ++i) dest[written + i] = source[at + i];
        written += length;
        at += length;
    }
    if (sourceLen - at < 4) return Z_DATA_ERROR;
    uLong check = (uLong(source[at]) << 24) | (uLong(source[at + 1]) << 16) | (uLong(source[at + 2]) << 8) | source[at + 3];
    if (check != adler32(1, dest, static_cast<uInt>(written))) return Z_DATA_ERROR;
    *destLen = written;
    return Z_OK;
}
}
