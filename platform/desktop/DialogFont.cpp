/*
 * Asks fontconfig for the nearest match to DejaVu Sans Book and returns that font's path, or an
 * empty string when no outline face comes of it.
 */
#include "platform/desktop/DialogFont.h"

#include <fontconfig/fontconfig.h>

namespace desktop {

std::string dialogFontFile() {
    std::string file;
    if (!FcInit()) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
    if (!pattern) return file;
    // Both substitutions must come before the match, or the system's aliases and defaults would
    // not count.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* path = nullptr;
        // Only outline faces: ImGui rasterises TrueType and OpenType files.
        FcBool scalable = FcFalse;
        if (FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable &&
            FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
            file = reinterpret_cast<const char*>(path);
        // The path belongs to the match, so it is copied into the string before this.
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

} // namespace desktop
