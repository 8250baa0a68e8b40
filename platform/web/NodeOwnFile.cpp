// The scripted program's own file under Node: the .js that holds it, wasm
// and all, so a submission describes the program that sends it.
#include <emscripten.h>

#include <cstdlib>

#include "platform/System.h"

namespace {

// clang-format off
EM_JS(char*, node_own_file, (), {
    var path = require("path").resolve(process.argv[1] || "");
    var size = lengthBytesUTF8(path) + 1;
    var memory = _malloc(size);
    stringToUTF8(path, memory, size);
    return memory;
});
// clang-format on

} // namespace

namespace platform {

std::string ownFileName() {
    char* path = node_own_file();
    std::string name = path ? path : "";
    std::free(path);
    return name;
}

} // namespace platform
