// The window's own choices that outlive a run: the scale, fullscreen, mute
// and reduced motion. They live in the settings file beside the game's
// values, each under a "view." name the game never uses; a choice never
// made reads as the window's default, which is the game as it always was.
#pragma once
#include "platform/common/SettingsFile.h"

namespace desktop {

struct ViewChoices {
    int scale = 0; // window points per back-buffer pixel; 0: the comfortable size for the screen
    bool fullscreen = false;
    bool muted = false;
    bool reducedMotion = false;

    bool operator==(const ViewChoices&) const = default;
};

ViewChoices readViewChoices(const platform::SettingsFile& file);
// Writes the choices that differ from `before`. False when one could not be written.
bool writeViewChoices(platform::SettingsFile& file, const ViewChoices& before, const ViewChoices& now);

} // namespace desktop
