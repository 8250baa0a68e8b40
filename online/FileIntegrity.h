// The integrity value of a program file, as the game sends it and the
// server records known builds: CRC-32 (the zlib polynomial 0xEDB88320,
// initial and final XOR all ones) over every byte.
#pragma once
#include <cstdint>
#include <string>

// The value over the file at `path`; its byte count goes into `length`.
// Both 0 when the file cannot be opened.
uint32_t fileIntegrityOf(const std::string& path, uint32_t& length);
