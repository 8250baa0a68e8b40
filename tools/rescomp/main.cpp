// didavav-rescomp SCRIPT OUTPUT.cpp IDS.h: compiles the resource script into
// the resource table that every program and test links, and the header of
// the ids the script names.
#include <cstdio>

#include "tools/rescomp/ResourceScript.h"
#include "tools/rescomp/TableWriter.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: didavav-rescomp SCRIPT OUTPUT.cpp IDS.h\n");
        return 2;
    }
    std::vector<CompiledResource> resources;
    std::vector<NamedId> names;
    std::string error;
    if (!compileResourceScript(argv[1], resources, names, error) || !writeResourceTable(resources, argv[2], error) ||
        !writeResourceIds(names, argv[3], error)) {
        std::fprintf(stderr, "didavav-rescomp: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
