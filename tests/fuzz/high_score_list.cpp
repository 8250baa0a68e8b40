// The high-score list's parser over any bytes: it never crashes, keeps at
// most ten entries best first, and what it keeps reads back the same after
// being written out again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common/HighScoreList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<platform::HighScore> entries;
    platform::parseHighScoreText(text, entries);
    if (entries.size() > platform::HighScoreList::CAPACITY) std::abort();
    for (size_t i = 1; i < entries.size(); ++i)
        if (entries[i].score > entries[i - 1].score) std::abort();
    std::vector<platform::HighScore> again;
    if (!platform::parseHighScoreText(platform::formatHighScoreText(entries), again) || again != entries) std::abort();
    return 0;
}
