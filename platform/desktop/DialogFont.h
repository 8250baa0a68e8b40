// Where the dialogs' face is. The dialogs were laid out for an 8-point
// sans-serif face whose cells are 13 pixels high; DejaVu Sans fits them, and
// fontconfig knows where the system keeps it (or the closest sans-serif).
#pragma once
#include <string>

namespace desktop {

// The file of the dialog face, empty when fontconfig knows of none.
std::string dialogFontFile();

} // namespace desktop
