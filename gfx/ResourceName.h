// The name of a resource: an integer id, or a text that is also tried as a
// file path.
#pragma once
#include <string>

struct ResourceName {
    ResourceName(int id) : id(id) {}
    ResourceName(const char* text) : text(text), isText(true) {}
    ResourceName(std::string text) : text(std::move(text)), isText(true) {}

    int id = 0;
    std::string text;
    bool isText = false;
};
