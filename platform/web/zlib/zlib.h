// The few zlib calls the scripted program's PNG shots use, for the Node
// build, where no zlib can be had: a CRC-32 and a zlib stream of stored
// (uncompressed) blocks. The stream is the one zlib itself writes at level
// 0, so a shot has the same bytes under Node as on Linux.
#pragma once
#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef unsigned char Bytef;
typedef unsigned int uInt;
typedef unsigned long uLong;
typedef unsigned long uLongf;

#define Z_OK 0
#define Z_BUF_ERROR (-5)
#define Z_STREAM_ERROR (-2)
#define Z_DATA_ERROR (-3)
#define Z_NO_COMPRESSION 0

uLong crc32(uLong crc, const Bytef* buf, uInt len);
uLong adler32(uLong adler, const Bytef* buf, uInt len);
uLong compressBound(uLong sourceLen);
// Only level 0, stored blocks; any other level is refused.
int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level);
// Only streams of stored blocks, as compress2 here writes them; a stream
// with compressed blocks is Z_DATA_ERROR.
int uncompress(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen);

#ifdef __cplusplus
}
#endif
