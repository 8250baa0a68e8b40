// The settings file parser over any bytes: it never crashes, and the values
// it takes from a file, damaged or not, read back the same after being
// written out again.
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>

#include "platform/common/SettingsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::map<std::string, uint32_t> values;
    platform::parseSettingsText(text, values);
    std::map<std::string, uint32_t> again;
    if (!platform::parseSettingsText(platform::formatSettingsText(values), again) || again != values) std::abort();
    return 0;
}
