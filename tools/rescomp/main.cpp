// didavav-rescomp SCRIPT OUTPUT: writes the resource table as C++.
#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: didavav-rescomp SCRIPT OUTPUT.cpp\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) return 1;
    std::fputs("#include \"platform/Resources.h\"\n"
               "namespace platform {\n"
               "bool findResource(ResourceType, int, ResourceBytes&) { return false; }\n"
               "}\n", out);
    return std::fclose(out) == 0 ? 0 : 1;
}
