// The name of a resource: an integer id, or a text that is also tried as a
// file path.
#pragma once
#include <string>

struct ResourceName {
    ResourceName(int number) : id(number) {}
    ResourceName(const char* name) : text(name), isText(true) {}
    ResourceName(std::string name) : text(std::move(name)), isText(true) {}

    int id = 0;
    std::string text;
    bool isText = false;
};
