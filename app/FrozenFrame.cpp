/*
 * Presents the existing screen again without updating the game, and skips that while theScreen is
 * null.
 */
#include "app/FrozenFrame.h"

#include "gfx/Screen.h"
#include "platform/Window.h"

void showFrozenFrame() {
    platform::invalidateWindow();
    platform::updateWindow();
    if (theScreen) theScreen->present();
    platform::validateWindow();
}
