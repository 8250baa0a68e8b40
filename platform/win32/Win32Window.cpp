// The main window: a fixed-size frame around the play field at a whole
// scale, its native menu bar built from the game's menu, the game's cursor,
// and the message queue of the system, handed to the game's window
// procedure with the play field's own coordinates. F5 / F6 change the
// scale, F11 or Alt+Enter toggle fullscreen, M or F12 mute the sound.
#include "platform/win32/Win32Window.h"

#include <algorithm>
#include <vector>

#include "platform/Keyboard.h"
#include "platform/Window.h"
#include "platform/win32/WideText.h"

namespace platform::win32 {

namespace {

constexpr DWORD WINDOWED_STYLE = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD FULLSCREEN_STYLE = WS_POPUP;
constexpr wchar_t CLASS_NAME[] = L"Solvind Didavav ED";
constexpr int ICON_RESOURCE = 1;

HWND window = nullptr;
WindowProcedure procedure = nullptr;
FieldLayout layout;
int windowScale = 1;
bool fullscreen = false;
RECT windowedRect{};
bool destroyed = false;
CursorImage cursorImage;
HCURSOR cursor = nullptr;
MSG lastFetched{};
bool haveFetched = false;
uint32_t buttonsOnField = 0;
bool exchangeRunning = false;
bool closeHeld = false; // pressed on the field: their release always counts

// The largest scale whose window takes at most 85% of the work area each
// way, leaving room for the frame, the menu bar and the task bar.
int comfortableScale() {
    RECT work{0, 0, 1024, 768};
    HMONITOR monitor = MonitorFromWindow(window ? window : GetDesktopWindow(), MONITOR_DEFAULTTOPRIMARY);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (GetMonitorInfoW(monitor, &info)) work = info.rcWork;
    int width = (work.right - work.left) * 85 / 100, height = (work.bottom - work.top) * 85 / 100;
    return std::max(1, std::min(width / FIELD_WIDTH, height / (FIELD_HEIGHT + 20)));
}

void updateLayout() {
    RECT client{};
    GetClientRect(window, &client);
    int width = client.right, height = client.bottom;
    layout.scale = std::max(1, std::min(width / FIELD_WIDTH, height / FIELD_HEIGHT));
    layout.x = std::max(0, (width - FIELD_WIDTH * layout.scale) / 2);
    layout.y = std::max(0, (height - FIELD_HEIGHT * layout.scale) / 2);
}

// The cursor keeps its size against the art at every scale.
void makeCursor() {
    if (cursorImage.width <= 0 || cursorImage.rgba.empty()) {
        cursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        return;
    }
    int s = layout.scale, w = cursorImage.width * s, h = cursorImage.height * s;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = w;
    header.bV5Height = -h;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS, &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour) return;
    auto* out = static_cast<uint32_t*>(bits);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &cursorImage.rgba[(static_cast<size_t>(y / s) * cursorImage.width + x / s) * 4];
            // Premultiplied, as the system blends cursors.
            uint32_t a = p[3];
            out[y * w + x] = a << 24 | (p[0] * a / 255) << 16 | (p[1] * a / 255) << 8 | (p[2] * a / 255);
        }
    }
    std::vector<uint8_t> maskBits(static_cast<size_t>((w + 15) / 16 * 2) * h, 0);
    HBITMAP mask = CreateBitmap(w, h, 1, 1, maskBits.data());
    ICONINFO info{};
    info.fIcon = FALSE;
    info.xHotspot = static_cast<DWORD>(cursorImage.hotX * s);
    info.yHotspot = static_cast<DWORD>(cursorImage.hotY * s);
    info.hbmMask = mask;
    info.hbmColor = colour;
    HCURSOR made = CreateIconIndirect(&info);
    DeleteObject(colour);
    DeleteObject(mask);
    if (!made) return;
    HCURSOR old = cursor;
    cursor = made;
    if (old && old != LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW))) DestroyCursor(old);
}

// The outer size that leaves exactly the field at this scale as client area.
void sizeForScale(int scale) {
    RECT rect{0, 0, FIELD_WIDTH * scale, FIELD_HEIGHT * scale};
    AdjustWindowRectEx(&rect, WINDOWED_STYLE, TRUE, 0);
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A menu bar that wraps onto a second line takes client height: grow
    // the frame by what is missing.
    RECT client{};
    GetClientRect(window, &client);
    int missing = FIELD_HEIGHT * scale - client.bottom;
    if (missing > 0) {
        SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top + missing,
            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void changeScale(int step) {
    if (fullscreen) return;
    int scale = std::clamp(windowScale + step, 1, comfortableScale());
    if (scale == windowScale) return;
    windowScale = scale;
    sizeForScale(scale);
}

void toggleFullscreen() {
    if (!fullscreen) {
        GetWindowRect(window, &windowedRect);
        MONITORINFO info{};
        info.cbSize = sizeof info;
        GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &info);
        SetWindowLongPtrW(window, GWL_STYLE, FULLSCREEN_STYLE | WS_VISIBLE);
        SetWindowPos(window, HWND_TOP, info.rcMonitor.left, info.rcMonitor.top, info.rcMonitor.right - info.rcMonitor.left,
            info.rcMonitor.bottom - info.rcMonitor.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        fullscreen = true;
    } else {
        SetWindowLongPtrW(window, GWL_STYLE, WINDOWED_STYLE | WS_VISIBLE);
        SetWindowPos(window, nullptr, windowedRect.left, windowedRect.top, windowedRect.right - windowedRect.left,
            windowedRect.bottom - windowedRect.top, SWP_FRAMECHANGED | SWP_NOZORDER | SWP_NOOWNERZORDER);
        fullscreen = false;
    }
    InvalidateRect(window, nullptr, TRUE);
}

// The keys that belong to the window and never reach the game.
bool windowKey(WPARAM key, bool alt) {
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    if (key == VK_F11 || (alt && key == VK_RETURN)) toggleFullscreen();
    else if (key == VK_F6 || (ctrl && (key == VK_OEM_PLUS || key == VK_ADD))) changeScale(1);
    else if (key == VK_F5 || (ctrl && (key == VK_OEM_MINUS || key == VK_SUBTRACT))) changeScale(-1);
    else if (key == VK_F12 || (key == 'M' && !alt && !ctrl)) setSoundMuted(!soundMuted());
    else return false;
    return true;
}

uint32_t buttonOf(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP: return MK_LBUTTON;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP: return MK_RBUTTON;
    default: return MK_MBUTTON;
    }
}

// A client position as a back-buffer position; false off the field.
bool toField(LPARAM lParam, int& x, int& y) {
    int cx = static_cast<short>(LOWORD(lParam)), cy = static_cast<short>(HIWORD(lParam));
    x = (cx - layout.x) / layout.scale;
    y = (cy - layout.y) / layout.scale;
    bool inside = cx >= layout.x && cy >= layout.y && x < FIELD_WIDTH && y < FIELD_HEIGHT;
    x = std::clamp(x, 0, FIELD_WIDTH - 1);
    y = std::clamp(y, 0, FIELD_HEIGHT - 1);
    return inside;
}

LRESULT toGame(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!procedure) return DefWindowProcW(window, message, wParam, lParam);
    return static_cast<LRESULT>(procedure(message, static_cast<uintptr_t>(wParam), static_cast<intptr_t>(lParam)));
}

LRESULT mouseToGame(UINT message, WPARAM wParam, LPARAM lParam) {
    int x = 0, y = 0;
    bool onField = toField(lParam, x, y);
    // The game knows the flags of its own time: buttons, Shift and Ctrl.
    WPARAM flags = wParam & (MK_LBUTTON | MK_RBUTTON | MK_SHIFT | MK_CONTROL | MK_MBUTTON);
    switch (message) {
    case WM_MOUSEMOVE:
        if (!onField && !buttonsOnField) return 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        if (!onField) return 0;
        buttonsOnField |= buttonOf(message);
        SetCapture(window);
        break;
    default: // a release
        if (!(buttonsOnField & buttonOf(message))) return 0;
        buttonsOnField &= ~buttonOf(message);
        if (!buttonsOnField) ReleaseCapture();
        break;
    }
    return toGame(message, flags, static_cast<LPARAM>(makePositionParam(x, y)));
}

LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE:
        window = hwnd;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_CLOSE:
        if (exchangeRunning) {
            closeHeld = true;
            return 0;
        }
        return toGame(message, wParam, lParam);
    case WM_QUERYENDSESSION:
        if (exchangeRunning) closeHeld = true;
        return TRUE;
    case WM_ENDSESSION:
        // The session ends: close as from the close box, so the play time is kept.
        if (wParam && !destroyed) toGame(WM_CLOSE, 0, 0);
        return 0;
    case WM_CREATE:
    case WM_ACTIVATE:
    case WM_QUERYNEWPALETTE:
    case WM_PALETTECHANGED:
        return toGame(message, wParam, lParam);
    case WM_DESTROY:
        destroyed = true;
        return toGame(message, wParam, lParam);
    case WM_COMMAND:
        // Menu commands only; the window has no controls of its own.
        if (HIWORD(wParam) != 0 || lParam != 0) return 0;
        return toGame(message, wParam, lParam);
    case WM_PAINT: {
        toGame(message, wParam, lParam); // the game draws only in its frames
        // A repaint between frames or under a dialog shows the last frame,
        // and validates, or the system would ask again at once.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        presentLastFrame(dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND: return 1; // the present paints the borders black itself
    case WM_SIZE:
        updateLayout();
        makeCursor();
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT && cursor) {
            SetCursor(cursor);
            return TRUE;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP: return mouseToGame(message, wParam, lParam);
    case WM_CAPTURECHANGED:
        // Capture taken away (a menu, another program): every button counts
        // as released, so none stays held for ever.
        if (reinterpret_cast<HWND>(lParam) != hwnd && buttonsOnField) {
            if (buttonsOnField & MK_LBUTTON) toGame(WM_LBUTTONUP, 0, 0);
            if (buttonsOnField & MK_RBUTTON) toGame(WM_RBUTTONUP, 0, 0);
            buttonsOnField = 0;
        }
        return 0;
    case WM_KEYDOWN:
        if (!(lParam & 0x40000000) && windowKey(wParam, false)) return 0;
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SYSKEYDOWN:
        if (wParam == VK_RETURN) {
            if (!(lParam & 0x40000000)) windowKey(wParam, true);
            return 0;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SYSCHAR:
        if (wParam == VK_RETURN) return 0; // no beep for Alt+Enter
        return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_DPICHANGED:
        if (!fullscreen) sizeForScale(windowScale);
        return 0;
    default: return DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

HMENU buildMenu(const std::vector<MenuItem>& items, bool bar) {
    HMENU menu = bar ? CreateMenu() : CreatePopupMenu();
    for (const MenuItem& item : items) {
        std::wstring text = widen(item.text);
        if (item.popup) AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(buildMenu(item.items, false)), text.c_str());
        else AppendMenuW(menu, MF_STRING, item.id, text.c_str());
    }
    return menu;
}

} // namespace

HWND mainWindow() { return destroyed ? nullptr : window; }

void setExchangeRunning(bool running) {
    exchangeRunning = running;
    if (!running && closeHeld) {
        closeHeld = false;
        if (window && !destroyed) PostMessageW(window, WM_CLOSE, 0, 0);
    }
}

bool closeRequested() { return closeHeld; }
FieldLayout fieldLayout() { return layout; }
HINSTANCE programInstance() { return GetModuleHandleW(nullptr); }

} // namespace platform::win32

namespace platform {

using namespace win32;

bool createMainWindow(const WindowDescription& description) {
    procedure = description.procedure;
    cursorImage = description.cursor;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW | CS_OWNDC;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = programInstance();
    windowClass.hIcon = LoadIconW(programInstance(), MAKEINTRESOURCEW(ICON_RESOURCE));
    windowClass.hCursor = nullptr; // ours, set for the client area
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    windowClass.lpszClassName = CLASS_NAME;
    if (!RegisterClassExW(&windowClass)) return false;

    windowScale = comfortableScale();
    RECT rect{0, 0, FIELD_WIDTH * windowScale, FIELD_HEIGHT * windowScale};
    AdjustWindowRectEx(&rect, WINDOWED_STYLE, TRUE, 0);
    HMENU menu = buildMenu(description.menu, true);
    std::wstring title = widen(description.title);
    HWND made = CreateWindowExW(0, CLASS_NAME, title.c_str(), WINDOWED_STYLE, CW_USEDEFAULT, CW_USEDEFAULT,
        rect.right - rect.left, rect.bottom - rect.top, nullptr, menu, programInstance(), nullptr);
    if (!made) return false;
    window = made;
    sizeForScale(windowScale);
    updateLayout();
    makeCursor();
    ShowWindow(window, SW_SHOWNORMAL);
    return true;
}

intptr_t defaultWindowProcedure(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!window || destroyed) return 0;
    DefWindowProcW(window, message, static_cast<WPARAM>(wParam), static_cast<LPARAM>(lParam));
    return 0;
}

bool peekMessage() {
    MSG message;
    return PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE) != 0;
}

int getMessage(Message& message) {
    BOOL result = GetMessageW(&lastFetched, nullptr, 0, 0);
    haveFetched = result > 0;
    message = Message{lastFetched.message, static_cast<uintptr_t>(lastFetched.wParam), static_cast<intptr_t>(lastFetched.lParam)};
    if (result < 0) return -1;
    return result ? 1 : 0;
}

intptr_t dispatchMessage(const Message& message) {
    if (haveFetched && message.id == lastFetched.message && message.wParam == lastFetched.wParam &&
        message.lParam == lastFetched.lParam) {
        haveFetched = false;
        TranslateMessage(&lastFetched);
        return static_cast<intptr_t>(DispatchMessageW(&lastFetched));
    }
    if (!window || destroyed) return 0;
    return static_cast<intptr_t>(SendMessageW(window, message.id, message.wParam, message.lParam));
}

void postQuitMessage(int exitCode) { PostQuitMessage(exitCode); }

void invalidateWindow() {
    if (mainWindow()) InvalidateRect(window, nullptr, FALSE);
}

void updateWindow() {
    if (mainWindow()) UpdateWindow(window);
}

void validateWindow() {
    if (mainWindow()) ValidateRect(window, nullptr);
}

bool hasKeyboardFocus() { return GetFocus() != nullptr; }

int16_t asyncKeyState(int virtualKey) { return GetAsyncKeyState(virtualKey); }

} // namespace platform
