// didavav-rescomp SCRIPT OUTPUT.cpp: compiles the resource script into the
// resource table that every program and test links.
#include <cstdio>

#include "tools/rescomp/ResourceScript.h"
#include "tools/rescomp/TableWriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: didavav-rescomp SCRIPT OUTPUT.cpp\n");
        return 2;
    }
    std::vector<CompiledResource> resources;
    std::string error;
    if (!compileResourceScript(argv[1], resources, error) || !writeResourceTable(resources, argv[2], error)) {
        std::fprintf(stderr, "didavav-rescomp: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
