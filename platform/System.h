// What the game asks of the operating system besides windows and sound.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

// Raises the process to high priority so frames keep their period. Failure
// is silent (an ordinary user may not raise it).
void raiseProcessPriority();

// Full path of the running program's own file, empty when unknown.
std::string ownFileName();

// Processor type as the original platform numbers it: 386, 486, 586 for
// the Intel families, 4000 MIPS R4000, 21064 Alpha, anything else unknown.
uint32_t processorType();
uint32_t processorCount();

} // namespace platform
