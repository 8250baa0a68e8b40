// The game's browser version, served from the folder the web build made:
// the page, its program and the program's .wasm, nothing else. Only plain
// file names of that one folder are served, so no address can reach a file
// outside it.
#pragma once
#include <string>

class GameSite {
public:
    explicit GameSite(std::string folder);

    // Whether the folder holds a site (its index.html).
    bool present() const;

    // The file `name` ("" for the page itself): its bytes and their type.
    // False for a name that is not served or a file that cannot be read.
    bool file(const std::string& name, std::string& body, std::string& contentType) const;

    // The type of a name that may be served, empty when it may not.
    static std::string typeOf(const std::string& name);

private:
    std::string root;
};
