// Encodes the menu, dialog and cursor resources in the layouts that
// app/MenuTemplate.h, app/DialogTemplate.h and app/CursorResource.h read.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct MenuEntry {
    std::string text;
    uint16_t id = 65535;
    bool popup = false;
    std::vector<MenuEntry> items;
};

struct ControlEntry {
    uint8_t kind = 0; // 0 push button, 1 default push button, 2 edit, 3 group box, 4 static text
    std::string text;
    int id = -1;
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t style = 0;
};

struct DialogEntry {
    int width = 0, height = 0;
    std::string caption;
    int fontPoints = 8;
    std::string fontName;
    bool systemMenu = false;
    std::vector<ControlEntry> controls;
};

std::vector<uint8_t> encodeMenu(const std::vector<MenuEntry>& items);
std::vector<uint8_t> encodeDialog(const DialogEntry& dialog);
std::vector<uint8_t> encodeCursor(int width, int height, int hotX, int hotY, const std::vector<uint8_t>& rgba);
