// The back buffer in ordinary memory, shown through the window's texture.
// Presenting converts the frame once through the realised palette; the
// texture then keeps it for dialogs and redraws until the next present.
#include <algorithm>

#include "platform/Display.h"
#include "platform/common/RunRecorder.h"
#include "platform/desktop/DesktopDialogs.h"
#include "platform/desktop/DesktopVideo.h"
#include "platform/desktop/DesktopWindow.h"

namespace platform {

uint8_t* createBackBuffer(int width, int height) {
    if (width <= 0 || height <= 0) return nullptr;
    if (!runRecorder().value(DoorTag::BACK_BUFFER, 1)) return nullptr;
    return new uint8_t[static_cast<size_t>(width) * static_cast<size_t>(height)]();
}

void releaseBackBuffer(uint8_t* pixels) { delete[] pixels; }

void realizePalette(const PaletteColour colours[256]) { desktop::setPalette(colours); }

void presentBackBuffer(const uint8_t* pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) return;
    desktop::uploadFrame(pixels, width, height);
    // A dialog's own loop draws the picture with the dialog over it.
    if (desktop::dialogRunning()) return;
    desktop::drawWindow();
}

} // namespace platform
