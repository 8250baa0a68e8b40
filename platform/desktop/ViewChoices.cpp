/*
 * Carries the window's choices between the settings file and a ViewChoices, one number per name
 * and a flag as 0 or 1.
 */
#include "platform/desktop/ViewChoices.h"

namespace desktop {

namespace {

constexpr const char* SCALE = "view.scale";
constexpr const char* FULLSCREEN = "view.fullscreen";
constexpr const char* MUTE = "view.mute";
constexpr const char* REDUCED_MOTION = "view.reducedMotion";
// No screen is this many times the field; a larger number is not ours.
constexpr uint32_t LARGEST_SCALE = 64;

bool readFlag(const platform::SettingsFile& file, const char* name) {
    uint32_t value = 0;
    return file.read(name, value) && value == 1;
}

} // namespace

ViewChoices readViewChoices(const platform::SettingsFile& file) {
    ViewChoices choices;
    uint32_t scale = 0;
    // The limit is tested before the cast, so a stored 4294967295 is dropped instead of becoming a
    // negative scale, and the default 0 stays.
    if (file.read(SCALE, scale) && scale <= LARGEST_SCALE) choices.scale = int(scale);
    choices.fullscreen = readFlag(file, FULLSCREEN);
    choices.muted = readFlag(file, MUTE);
    choices.reducedMotion = readFlag(file, REDUCED_MOTION);
    return choices;
}

bool writeViewChoices(platform::SettingsFile& file, const ViewChoices& before, const ViewChoices& now) {
    bool ok = true;
    // The write stands to the left of `&& ok`, so it runs even after an earlier one failed; the
    // other way round, one failure would skip the remaining choices.
    if (now.scale != before.scale) ok = file.write(SCALE, uint32_t(now.scale)) && ok;
    if (now.fullscreen != before.fullscreen) ok = file.write(FULLSCREEN, now.fullscreen) && ok;
    if (now.muted != before.muted) ok = file.write(MUTE, now.muted) && ok;
    if (now.reducedMotion != before.reducedMotion) ok = file.write(REDUCED_MOTION, now.reducedMotion) && ok;
    return ok;
}

} // namespace desktop
