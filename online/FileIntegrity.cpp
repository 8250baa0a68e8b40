/*
 * Computes a file's CRC-32 with a 256-entry table, reading 64 KiB at a time so that a large file
 * needs no more memory.
 */
#include "online/FileIntegrity.h"

#include <array>
#include <fstream>
#include <vector>

namespace {

const std::array<uint32_t, 256>& crcTable() {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // For n = 128 seven shifts bring the bit down to 1, and the eighth yields 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    return table;
}

} // namespace

uint32_t fileIntegrityOf(const std::string& path, uint32_t& length) {
    length = 0;
    if (path.empty()) return 0;
    std::ifstream file(path, std::ios::binary);
    if (!file) return 0;
    const std::array<uint32_t, 256>& table = crcTable();
    uint32_t crc = 0xFFFFFFFFu;
    std::vector<char> chunk(65536);
    while (file) {
        file.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        // A short last read fails the stream, yet gcount still reports its bytes.
        size_t got = static_cast<size_t>(file.gcount());
        for (size_t i = 0; i < got; ++i) crc = table[(crc ^ static_cast<uint8_t>(chunk[i])) & 0xFF] ^ (crc >> 8);
        length += static_cast<uint32_t>(got);
    }
    return crc ^ 0xFFFFFFFFu;
}
