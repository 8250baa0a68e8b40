// The resource script (resources/didavav.rc): every resource of the program
// by type and id, compiled into the bytes the program finds at run time.
//
//   # a comment to the end of the line
//   WAVE SOUND_PLACE 310 sounds/place.wav      a name before any id: the
//                                              header of ids defines it
//   IMAGESET 262 { art/tiles/tile00.png ... }  image-set resource (RCDATA)
//   IMAGE 257 art/playfield.png                single-image resource (RCDATA)
//   PALETTE 139 palette.gpl                    palette bitmap (BITMAP)
//   WAVE 290 sounds/transmission.wav           RIFF WAVE image, as it is
//   CURSOR 319 art/cursor.png art/cursor.hotspot
//   MENU 128 { POPUP "Spel" { ITEM "Spelregler" 40002 ... } ITEM " " 65535 }
//   DIALOG 129 276 169 "Information" FONT 8 "MS Sans Serif" [SYSMENU] {
//       DEFPUSHBUTTON "OK" 1 111 148 50 14 TABSTOP
//       EDITTEXT "" 1000 7 7 262 124 MULTILINE READONLY VSCROLL TABSTOP
//   }
// Control kinds: PUSHBUTTON DEFPUSHBUTTON EDITTEXT GROUPBOX LTEXT; an id of
// -1 is a control without id. Styles: TABSTOP BORDER MULTILINE READONLY
// VSCROLL AUTOHSCROLL AUTOVSCROLL PASSWORD. File names are relative to the
// script's folder; texts are UTF-8 in double quotes (\" and \\ escape).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A name the script gives an id: of a resource, a menu command or a
// dialog control. One name stands for one id; an id may have several names.
struct NamedId {
    std::string name;
    int id = 0;
};

struct CompiledResource {
    uint16_t type = 0; // platform::ResourceType
    int id = 0;
    std::string source; // what it was made from, for messages
    std::vector<uint8_t> bytes;
};

// Compiles the script. False with `error` ("file:line: what") on the first
// problem: a missing file, a picture that is not indexed, a duplicate id, a
// name given to two different ids. `names` are in the script's order.
bool compileResourceScript(const std::string& path, std::vector<CompiledResource>& resources, std::vector<NamedId>& names,
    std::string& error);
