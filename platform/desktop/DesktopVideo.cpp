/*
 * Keeps one SDL window with its renderer, a field-sized streaming texture and an ImGui context in
 * a single shared record, which the functions here read and change. A paletted frame goes through
 * the pixel table into the texture; renderFrame then scales the texture into the window and lays
 * the menu bar and an overlay on top. Two measures run side by side: the layout counts output
 * pixels, while the mouse, window sizes and ImGui count window points, and the ratio converts
 * between them. openVideo must succeed before anything can be drawn, and closeVideo returns the
 * record to its initial state.
 */
#include "platform/desktop/DesktopVideo.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <backends/imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/desktop/DesktopComforts.h"
#include "platform/desktop/DesktopMenu.h"
#include "platform/desktop/DesktopSound.h"
#include "platform/desktop/DialogFont.h"
#include "platform/desktop/FontGlyphs.h"
#include "platform/desktop/FrameConversion.h"

namespace desktop {

namespace {

// The wanted text cell height in field pixels: at layout scale 2 the font aims at a cell of 26
// output pixels.
constexpr float CELL_HEIGHT = 13.0f;
// The largest dialog, in dialog units; every dialog must fit the window.
constexpr float LARGEST_DIALOG_WIDTH = 276.0f;
constexpr float LARGEST_DIALOG_HEIGHT = 169.0f;

// windowScale is the player's choice and survives fullscreen, whereas layout.scale follows from
// the output's present size and is what drawing uses.
struct Video {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    bool imguiReady = false;
    bool hidden = false;
    bool fullscreen = false;
    int windowScale = 1; // window points per back-buffer pixel, windowed
    ViewLayout layout;
    float ratio = 1.0f; // output pixels per window point (HiDPI)
    // Zero until a font has been built; renderFrame compares it with the layout's scale to see
    // when the font must be made again.
    int fontScale = 0;  // the layout scale the font was made for
    // A dialog unit is a quarter of the average letter width across and an eighth of the cell
    // height down; 13 / 8 gives the 1.625 here. rebuildFont replaces both with measured values.
    float unitX = 1.5f, unitY = 1.625f;
    uint32_t pixelTable[256] = {};
    std::vector<platform::MenuItem> menu;
    // Kept after opening because makeCursor enlarges it afresh whenever the scale changes.
    platform::CursorImage cursorImage;
    SDL_Cursor* cursor = nullptr;
    SDL_Surface* cursorSurface = nullptr;
    uint32_t renderTicks = 0; // when the last picture was shown
} video;

// The usable area (without panels) of the screen the window is on, or of
// the first screen before there is a window.
bool usableArea(SDL_Rect& usable) {
    // SDL answers with a negative index when it cannot tell the display; the first one is then
    // used.
    int display = video.window ? SDL_GetWindowDisplayIndex(video.window) : 0;
    return SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &usable) == 0;
}

int largestWindowScale() {
    SDL_Rect usable;
    // With no known screen size only the smallest scale is offered.
    if (!usableArea(usable)) return 1;
    return comfortableScale(usable.w, usable.h);
}

// Held outside the video record because they are set before openVideo and must not be lost when
// closeVideo resets that record. Zero and false mean no wish.
int startScale = 0;
bool startFullscreen = false;
bool startMuted = false;

int windowWidth(int scale) { return FIELD_WIDTH * scale; }
// The menu strip is measured in field pixels too, so it grows with the field.
int windowHeight(int scale) { return (FIELD_HEIGHT + MENU_STRIP_HEIGHT) * scale; }

// Gives the window its size for a scale, centred on the screen for that size.
void placeWindow(int scale) {
    SDL_SetWindowSize(video.window, windowWidth(scale), windowHeight(scale));
    SDL_Rect usable;
    // Without a known screen area the window still gets its new size, but stays where it is.
    if (!usableArea(usable)) return;
    WindowPlace place = centredWindow(usable.x, usable.y, usable.w, usable.h, windowWidth(scale), windowHeight(scale));
    SDL_SetWindowPosition(video.window, place.x, place.y);
}

// Must run before anything that uses the layout or the ratio, and again after the window's size
// may have changed.
void updateLayout() {
    int outputWidth = 0, outputHeight = 0, windowWidth = 0, windowHeight = 0;
    SDL_GetRendererOutputSize(video.renderer, &outputWidth, &outputHeight);
    SDL_GetWindowSize(video.window, &windowWidth, &windowHeight);
    // Output 1600 pixels wide in a window of 800 points gives 2. The ratio is used as a divisor
    // throughout, so a zero width or result falls back to 1.
    video.ratio = windowWidth > 0 ? float(outputWidth) / float(windowWidth) : 1.0f;
    if (video.ratio <= 0) video.ratio = 1.0f;
    video.layout = layoutView(outputWidth, outputHeight);
}

// The game's cursor at the field's scale, so it keeps its size against the art.
void makeCursor() {
    const platform::CursorImage& image = video.cursorImage;
    // The image needs four bytes for each pixel; with fewer, or with no size, the present cursor
    // stays.
    if (image.width <= 0 || image.height <= 0 || image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) return;
    // Cursor sizes are in window points, so the ratio is divided out: layout scale 4 at ratio 2
    // enlarges the image twice. The result is at least 1.
    int scale = std::max(1, int(std::lround(video.layout.scale / video.ratio)));
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, image.width * scale, image.height * scale, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) return;
    for (int y = 0; y < surface->h; ++y) {
        uint8_t* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            // Integer division repeats source pixels: at scale 3, target columns 0, 1 and 2 read
            // source column 0.
            const uint8_t* from = &image.rgba[(size_t(y / scale) * image.width + x / scale) * 4];
            std::copy(from, from + 4, row + x * 4);
        }
    }
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, image.hotX * scale, image.hotY * scale);
    if (!cursor) {
        SDL_FreeSurface(surface);
        return;
    }
    // The new cursor is set before the old one is freed, since SDL falls back to its default
    // cursor when the active one is freed. The surface is kept and released together with its
    // cursor.
    SDL_SetCursor(cursor);
    if (video.cursor) SDL_FreeCursor(video.cursor);
    if (video.cursorSurface) SDL_FreeSurface(video.cursorSurface);
    video.cursor = cursor;
    video.cursorSurface = surface;
}

void styleFor(float unit) {
    // Starts from a fresh style, not the current one: ScaleAllSizes multiplies what it finds, so
    // repeated font rebuilds would otherwise enlarge the sizes again and again.
    ImGuiStyle style;
    ImGui::StyleColorsLight(&style);
    style.WindowRounding = 0;
    style.FrameRounding = 0;
    style.PopupRounding = 0;
    style.ScrollbarRounding = 0;
    style.GrabRounding = 0;
    style.WindowBorderSize = 1;
    style.PopupBorderSize = 1;
    style.DisplaySafeAreaPadding = ImVec2(0, 0);
    style.WindowPadding = ImVec2(0, 0);
    style.Colors[ImGuiCol_WindowBg] = ImVec4(0.83f, 0.82f, 0.78f, 1.0f);
    style.Colors[ImGuiCol_MenuBarBg] = ImVec4(0.83f, 0.82f, 0.78f, 1.0f);
    style.Colors[ImGuiCol_PopupBg] = ImVec4(0.94f, 0.94f, 0.92f, 1.0f);
    style.Colors[ImGuiCol_Button] = ImVec4(0.88f, 0.87f, 0.84f, 1.0f);
    style.Colors[ImGuiCol_FrameBg] = ImVec4(1, 1, 1, 1);
    style.ScaleAllSizes(unit);
    // Padding inside windows is placed by the dialog templates themselves.
    style.WindowPadding = ImVec2(0, 0);
    // Set after the scaling, so the unit is applied once only.
    style.FramePadding = ImVec2(4 * unit, 2 * unit);
    ImGui::GetStyle() = style;
}

ImFont* addFont(float pixels) {
    ImGuiIO& io = ImGui::GetIO();
    // Emptying the atlas invalidates every earlier font pointer. It also leaves the new font as
    // the only one, which makes it ImGui's default.
    io.Fonts->Clear();
    ImFont* font = nullptr;
    static const std::string fontFile = dialogFontFile();
    // Tried first because ImGui may assert on a font file it cannot open; this way a missing file
    // leads to the built-in face.
    if (FILE* probe = fontFile.empty() ? nullptr : std::fopen(fontFile.c_str(), "rb")) {
        std::fclose(probe);
        static_assert(sizeof(ImWchar) == sizeof(uint16_t), "the glyph ranges are 16-bit characters");
        font = io.Fonts->AddFontFromFileTTF(fontFile.c_str(), pixels, nullptr, reinterpret_cast<const ImWchar*>(FONT_GLYPH_RANGES));
    }
    if (!font) {
        // ImGui's own face still covers Latin-1, so the Swedish texts show.
        ImFontConfig config;
        config.SizePixels = pixels;
        font = io.Fonts->AddFontDefault(&config);
    }
    io.Fonts->Build();
    return font;
}

// Windows' average character width: the width of the 52 letters, halved
// and rounded.
void measure(ImFont* font, float& averageWidth, float& cellHeight) {
    // If the letters take 364 pixels together, the average is (364 / 26 + 1) / 2 = 7.5; the
    // fraction is kept. ImGui's descent is negative, so subtracting it adds the part below the
    // baseline.
    const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    float width = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0, letters).x;
    averageWidth = (width / 26.0f + 1.0f) / 2.0f;
    cellHeight = font->Ascent - font->Descent;
}

// Picks the largest face up to the classic cell height at which the
// biggest dialog, caption included, fits the window.
void rebuildFont() {
    float unit = video.layout.scale / video.ratio; // ImGui units per field pixel
    // The ratio cancels out here: the first guess is 11 output pixels for each step of the
    // layout's scale, so 22 at scale 2.
    float pixels = std::floor(11.0f * unit * video.ratio);
    for (int attempt = 0; attempt < 4; ++attempt) {
        ImFont* font = addFont(pixels);
        float average = 0, cell = 0;
        measure(font, average, cell);
        float width = LARGEST_DIALOG_WIDTH * average / 4.0f;
        float height = LARGEST_DIALOG_HEIGHT * cell / 8.0f + pixels + 4.0f * unit * video.ratio;
        float roomX = (FIELD_WIDTH - 2) * unit * video.ratio;
        float roomY = (FIELD_HEIGHT + MENU_STRIP_HEIGHT - 2) * unit * video.ratio;
        // The tightest of three limits wins: the wanted cell height, the dialog's width and its
        // height with caption. At scale 2 a measured cell of 28 pixels limits the factor to 26 /
        // 28, which turns a size of 22 into 20.
        float factor = std::min({CELL_HEIGHT * unit * video.ratio / cell, roomX / width, roomY / height});
        float next = std::floor(pixels * factor);
        // Stops when the size settles, when only one more pixel could be gained, or at the fourth
        // try at the latest. The units are then measured from the font now in the atlas, so
        // dialogs match the text shown.
        if (attempt == 3 || next == pixels || (factor > 1.0f && next <= pixels + 1)) {
            video.unitX = average / 4.0f / video.ratio;
            video.unitY = cell / 8.0f / video.ratio;
            break;
        }
        pixels = next;
    }
    // Glyphs are made in output pixels for sharpness and drawn in window points: a 44-pixel face
    // at ratio 2 appears 22 points high.
    ImGui::GetIO().FontGlobalScale = 1.0f / video.ratio;
    styleFor(unit);
    // The atlas has been rebuilt, so the renderer's old copy of it must be replaced before the
    // next picture.
    ImGui_ImplSDLRenderer_DestroyFontsTexture();
    ImGui_ImplSDLRenderer_CreateFontsTexture();
    video.fontScale = video.layout.scale;
    makeCursor();
}

} // namespace

// A second call while the window exists changes nothing and succeeds, so the View menu is not
// appended twice.
bool openVideo(const platform::WindowDescription& description) {
    if (video.window) return true;
    video.menu = description.menu;
    video.cursorImage = description.cursor;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // Made at its final size and place: a hidden window resized later would
    // still be centred by SDL for the size it was made with.
    // The player's remembered choices, if any; a remembered scale too large
    // for this screen gives the largest that fits.
    ViewChoices choices = rememberedViewChoices();
    // The command line's choices count for this run, over the remembered.
    if (startScale > 0) choices.scale = startScale;
    // These two can only switch something on; false leaves the remembered choice.
    if (startFullscreen) choices.fullscreen = true;
    if (startMuted) choices.muted = true;
    // The largest fitting scale is both default and upper limit: where 3 fits, a choice of 5 gives
    // 3, and so does no choice.
    video.windowScale = largestWindowScale();
    if (choices.scale > 0) video.windowScale = std::min(choices.scale, video.windowScale);
    setSoundMuted(choices.muted);
    video.menu.push_back(viewMenu());
    // Begins as an area of the window's own size at the origin, which serves when SDL cannot
    // report the screen; the result of usableArea can therefore be ignored.
    SDL_Rect usable{0, 0, windowWidth(video.windowScale), windowHeight(video.windowScale)};
    usableArea(usable);
    WindowPlace place = centredWindow(usable.x, usable.y, usable.w, usable.h, windowWidth(video.windowScale),
        windowHeight(video.windowScale));
    // Hidden until renderer, texture and ImGui are ready. The high-DPI flag lets the output have
    // more pixels than the window has points.
    video.window = SDL_CreateWindow(description.title.c_str(), place.x, place.y, windowWidth(video.windowScale),
        windowHeight(video.windowScale), SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!video.window) {
        std::fprintf(stderr, "didavav: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_ACCELERATED);
    if (!video.renderer) video.renderer = SDL_CreateRenderer(video.window, -1, SDL_RENDERER_SOFTWARE);
    if (video.renderer)
        video.texture = SDL_CreateTexture(video.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, FIELD_WIDTH, FIELD_HEIGHT);
    // One check covers both failures, as the texture stays null without a renderer. The message is
    // printed before closeVideo, whose SDL calls could replace the error text.
    if (!video.texture) {
        std::fprintf(stderr, "didavav: cannot draw into the window: %s\n", SDL_GetError());
        closeVideo();
        return false;
    }
    SDL_SetTextureScaleMode(video.texture, SDL_ScaleModeNearest);

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr; // nothing of the window layout is kept between runs
    io.LogFilename = nullptr;
    // Keyboard navigation lets the menus work without a mouse. The other flag stops ImGui's
    // backend from replacing the cursor that makeCursor sets.
    io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard | ImGuiConfigFlags_NoMouseCursorChange;
    ImGui_ImplSDL2_InitForSDLRenderer(video.window);
    ImGui_ImplSDLRenderer_Init(video.renderer);
    video.imguiReady = true;

    SDL_ShowWindow(video.window);
    SDL_RaiseWindow(video.window);
    // The record starts out windowed, so toggling here switches fullscreen on. The layout is
    // computed afterwards, from the size this leaves.
    if (choices.fullscreen) toggleFullscreen();
    noteStartView();
    updateLayout();
    rebuildFont();
    // Until the game presents its first frame the field is black.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(video.texture, nullptr, &pixels, &pitch) == 0) {
        // Cleared row by row, because the pitch may be larger than the visible bytes of a row.
        for (int y = 0; y < FIELD_HEIGHT; ++y) std::fill_n(static_cast<uint8_t*>(pixels) + y * pitch, FIELD_WIDTH * 4, uint8_t(0));
        SDL_UnlockTexture(video.texture);
    }
    return true;
}

// Works on a partly opened window and can be called twice. ImGui's backends go first because they
// hold resources of the renderer; texture, renderer and window follow in the reverse order of
// their making.
void closeVideo() {
    if (video.imguiReady) {
        ImGui_ImplSDLRenderer_Shutdown();
        ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        video.imguiReady = false;
    }
    if (video.cursor) SDL_FreeCursor(video.cursor);
    if (video.cursorSurface) SDL_FreeSurface(video.cursorSurface);
    if (video.texture) SDL_DestroyTexture(video.texture);
    if (video.renderer) SDL_DestroyRenderer(video.renderer);
    if (video.window) SDL_DestroyWindow(video.window);
    video = Video();
}

bool videoOpen() { return video.window && video.imguiReady; }
SDL_Window* videoWindow() { return video.window; }

// The window and its resources stay until closeVideo, and videoOpen remains true; renderFrame
// checks the hidden flag separately.
void hideVideo() {
    if (!video.window) return;
    video.hidden = true;
    SDL_HideWindow(video.window);
}

bool videoHidden() { return video.hidden; }

uint32_t lastRenderTicks() { return video.renderTicks; }

const std::vector<platform::MenuItem>& videoMenu() { return video.menu; }

// The table is applied when a frame is uploaded, so a new palette shows only from the next
// uploadFrame on.
void setPalette(const platform::PaletteColour colours[256]) { buildPixelTable(colours, video.pixelTable); }

void uploadFrame(const uint8_t* pixels, int width, int height) {
    if (!video.texture || !pixels) return;
    // Limited to the texture's size, since the locked area must lie inside it. A smaller frame
    // replaces the upper left part alone.
    width = std::min(width, FIELD_WIDTH);
    height = std::min(height, FIELD_HEIGHT);
    void* target = nullptr;
    int pitch = 0;
    SDL_Rect area{0, 0, width, height};
    if (SDL_LockTexture(video.texture, &area, &target, &pitch) != 0) return;
    convertFrame(pixels, width, height, video.pixelTable, static_cast<uint32_t*>(target), pitch);
    SDL_UnlockTexture(video.texture);
}

int renderFrame(bool menuEnabled, Overlay overlay, void* context) {
    if (!videoOpen() || video.hidden) return -1;
    // The window may have changed size since the last picture. A new font has to be made before
    // ImGui's frame begins, as the atlas must not change within one.
    updateLayout();
    if (video.layout.scale != video.fontScale) rebuildFont();

    ImGui_ImplSDLRenderer_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // ImGui's backend places the pointer from the global pointer position
    // less the window's position, which is off by the frame under a window
    // manager; SDL's own pointer position is relative to the window.
    int mouseX = 0, mouseY = 0;
    SDL_GetMouseState(&mouseX, &mouseY);
    // Placed between the backend's NewFrame, which writes its own position, and ImGui's, which
    // reads it. Without mouse focus the backend's value stands.
    if (SDL_GetMouseFocus() == video.window) ImGui::GetIO().MousePos = ImVec2(float(mouseX), float(mouseY));
    // This ImGui chooses menu items with Space only; Enter must do it too.
    ImGuiIO& io = ImGui::GetIO();
    // This backend indexes keys by SDL scancode. With the menu disabled, Enter is not turned into
    // an activation and reaches an overlay as a plain key.
    if (menuEnabled && (io.KeysDown[SDL_SCANCODE_RETURN] || io.KeysDown[SDL_SCANCODE_KP_ENTER]))
        io.NavInputs[ImGuiNavInput_Activate] = 1.0f;
    ImGui::NewFrame();
    float unit = fieldPixel();
    int chosen = drawMenuBar(video.menu, menuEnabled, MENU_STRIP_HEIGHT * unit);
    // Overlays may use ImGui only here, between NewFrame and Render.
    if (overlay) overlay(context);
    ImGui::Render();

    SDL_SetRenderDrawColor(video.renderer, 0, 0, 0, 255);
    SDL_RenderClear(video.renderer);
    // The renderer draws in output pixels, like the layout, so no ratio is applied. ImGui's data
    // comes after the field and so lies over it.
    SDL_Rect field{video.layout.fieldX, video.layout.fieldY, FIELD_WIDTH * video.layout.scale, FIELD_HEIGHT * video.layout.scale};
    SDL_RenderCopy(video.renderer, video.texture, nullptr, &field);
    ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
    SDL_RenderPresent(video.renderer);
    video.renderTicks = SDL_GetTicks();
    return chosen;
}

void setStartView(int scale, bool fullscreen, bool muted) {
    startScale = scale;
    startFullscreen = fullscreen;
    startMuted = muted;
}

void changeScale(int step) {
    if (!video.window || video.fullscreen) return;
    // The limit is asked anew because the window may now be on another screen. At scale 3 where 3
    // is the largest, a step up gives 3 again and nothing moves. The next renderFrame picks up the
    // new size.
    int scale = std::clamp(video.windowScale + step, 1, std::max(1, largestWindowScale()));
    if (scale == video.windowScale) return;
    video.windowScale = scale;
    placeWindow(scale);
}

int windowScaleNow() { return video.windowScale; }
bool fullscreenOn() { return video.fullscreen; }

void toggleFullscreen() {
    if (!video.window) return;
    video.fullscreen = !video.fullscreen;
    SDL_SetWindowFullscreen(video.window, video.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Fullscreen leaves windowScale untouched, so the window returns to the size it had, centred
    // again.
    if (!video.fullscreen) placeWindow(video.windowScale);
}

bool windowToBackBuffer(int windowX, int windowY, int& x, int& y) {
    // Window points become output pixels first: at ratio 2, window position 100 is output pixel
    // 200.
    return toBackBuffer(video.layout, int(windowX * video.ratio), int(windowY * video.ratio), x, y);
}

void backBufferToWindow(int x, int y, int& windowX, int& windowY) {
    const ViewLayout& layout = video.layout;
    // Half a scaled pixel is added to hit the middle: with the field at 0, scale 3 and ratio 1,
    // pixel 10 covers 30 to 32 and gives 31.
    windowX = int((layout.fieldX + x * layout.scale + layout.scale / 2) / video.ratio);
    windowY = int((layout.fieldY + y * layout.scale + layout.scale / 2) / video.ratio);
}

void frameFieldArea(int x, int y, int width, int height) {
    const ViewLayout& layout = video.layout;
    float unit = fieldPixel();
    ImVec2 min((layout.fieldX / video.ratio) + x * unit, (layout.fieldY / video.ratio) + y * unit);
    ImVec2 max(min.x + width * unit, min.y + height * unit);
    // Dark inside light, so it shows on grass, rock and sky alike.
    ImDrawList* draw = ImGui::GetBackgroundDrawList();
    draw->AddRect(min, max, IM_COL32(255, 255, 255, 255), 0.0f, 0, 2.0f * unit);
    draw->AddRect(ImVec2(min.x + unit, min.y + unit), ImVec2(max.x - unit, max.y - unit), IM_COL32(0, 0, 0, 255), 0.0f, 0,
        unit);
}

bool menuHasMouse(int windowY) {
    // ImGui's state may not be asked for before its context exists.
    if (!video.imguiReady) return false;
    return ImGui::GetIO().WantCaptureMouse || windowY * video.ratio < video.layout.menuHeight;
}

float dialogUnitX() { return video.unitX; }
float dialogUnitY() { return video.unitY; }
// Layout scale 4 at ratio 2 makes a field pixel 2 ImGui units wide.
float fieldPixel() { return video.layout.scale / video.ratio; }

// The display size is refreshed by the backend at the start of each picture, so the centre follows
// a resized window.
float centreX() { return ImGui::GetIO().DisplaySize.x * 0.5f; }
float centreY() { return ImGui::GetIO().DisplaySize.y * 0.5f; }

} // namespace desktop
