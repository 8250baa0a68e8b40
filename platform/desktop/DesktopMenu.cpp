#include "platform/desktop/DesktopMenu.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "platform/desktop/DesktopComforts.h"

namespace desktop {

namespace {

// One open popup for the mouse and the keyboard alike, so either may carry
// on what the other began.
int openEntry = -1;           // the bar entry whose popup is open
int highlighted = -1;         // its highlighted item, -1 for none
bool altAlone = false;        // Alt is down and nothing else was pressed with it
int chosenByKey = -1;         // a command chosen with Enter, sent by the next draw
std::vector<float> entryLeft; // where each bar entry starts, for its popup
float popupWidth = 0;         // of the open popup when last drawn
int popupWidthOf = -1;        // the entry it was measured for

// ImGui takes "##" as the start of a hidden id, and an empty label would
// have no id at all; every item gets its place as its id instead.
std::string labelOf(const platform::MenuItem& item, size_t index) {
    return item.text + "##" + std::to_string(index);
}

bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

bool opensPopup(const std::vector<platform::MenuItem>& menu, int entry) {
    return entry >= 0 && entry < int(menu.size()) && menu[size_t(entry)].popup && !menu[size_t(entry)].items.empty();
}

// The next entry with a popup in that direction; plain entries on the bar
// have nothing to show.
int nextEntry(const std::vector<platform::MenuItem>& menu, int from, int direction) {
    int count = int(menu.size());
    for (int step = 1; step <= count; ++step) {
        int entry = ((from + direction * step) % count + count) % count;
        if (opensPopup(menu, entry)) return entry;
    }
    return -1;
}

void open(int entry, int item) {
    openEntry = entry;
    highlighted = item;
}

void close() { open(-1, -1); }

// Draws the open popup under its bar entry. True when the mouse is on it.
bool drawPopup(const std::vector<platform::MenuItem>& menu, float height, int& chosen) {
    if (!opensPopup(menu, openEntry)) {
        close();
        return false;
    }
    const platform::MenuItem& entry = menu[size_t(openEntry)];
    float left = size_t(openEntry) < entryLeft.size() ? entryLeft[size_t(openEntry)] : 0.0f;
    // The last popups would run off the window's right edge: they move in,
    // by the width the popup had when last drawn.
    if (int(popupWidthOf) != openEntry) popupWidth = 0;
    popupWidthOf = openEntry;
    left = std::max(0.0f, std::min(left, ImGui::GetIO().DisplaySize.x - popupWidth));
    ImGui::SetNextWindowPos(ImVec2(left, height));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
        ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_PopupBg));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImGui::GetStyle().FramePadding);
    bool hovered = false;
    if (ImGui::Begin("##menuPopup", nullptr, flags)) {
        ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
        popupWidth = ImGui::GetWindowWidth();
        hovered = ImGui::IsWindowHovered();
        const ImGuiIO& io = ImGui::GetIO();
        bool pointerMoved = io.MouseDelta.x != 0 || io.MouseDelta.y != 0;
        for (size_t j = 0; j < entry.items.size(); ++j) {
            std::string label = labelOf(entry.items[j], j);
            // One highlight only, the keys' or the pointer's, whichever
            // moved last: a hovered item is not lit on its own.
            ImVec4 lit = int(j) == highlighted ? ImGui::GetStyleColorVec4(ImGuiCol_Header) : ImVec4(0, 0, 0, 0);
            ImGui::PushStyleColor(ImGuiCol_HeaderHovered, lit);
            ImGui::PushStyleColor(ImGuiCol_HeaderActive, lit);
            ImGui::Selectable(label.c_str(), int(j) == highlighted);
            ImGui::PopStyleColor(2);
            if (viewItemChecked(entry.items[j].id)) {
                float size = ImGui::GetFontSize();
                ImVec2 max = ImGui::GetItemRectMax();
                ImGui::RenderCheckMark(ImGui::GetWindowDrawList(), ImVec2(max.x - size * 1.2f, max.y - size * 1.05f),
                    ImGui::GetColorU32(ImGuiCol_Text), size * 0.8f);
            }
            if (!ImGui::IsItemHovered()) continue;
            if (pointerMoved) highlighted = int(j);
            // Chosen where the button comes up, so a press on the title can
            // be dragged down to the item as on any desktop.
            if (ImGui::IsMouseReleased(ImGuiMouseButton_Left)) chosen = entry.items[j].id;
        }
    }
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
    if (chosen >= 0) close();
    return hovered;
}

} // namespace

int drawMenuBar(const std::vector<platform::MenuItem>& menu, bool enabled, float height) {
    int chosen = -1;
    if (!enabled) close();
    ImGuiStyle& style = ImGui::GetStyle();
    float padding = (height - ImGui::GetFontSize()) * 0.5f;
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(style.FramePadding.x, padding > 0 ? padding : 0));
    bool barShown = ImGui::BeginMainMenuBar();
    ImGui::PopStyleVar();
    if (!barShown) return chosen;
    ImGui::BeginDisabled(!enabled);
    entryLeft.assign(menu.size(), 0.0f);
    bool onBar = false;
    bool pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left);
    for (size_t i = 0; i < menu.size(); ++i) {
        const platform::MenuItem& item = menu[i];
        entryLeft[i] = ImGui::GetCursorScreenPos().x;
        if (isBlank(item.text)) {
            // A gap on the bar: it takes a space's width and does nothing.
            ImGui::BeginDisabled();
            ImGui::MenuItem((" ##" + std::to_string(i)).c_str());
            ImGui::EndDisabled();
            continue;
        }
        std::string label = labelOf(item, i);
        bool clicked = ImGui::MenuItem(label.c_str(), nullptr, int(i) == openEntry);
        if (!enabled || !ImGui::IsItemHovered()) continue;
        onBar = true;
        if (!item.popup) {
            // A plain item on the bar: choosing it sends its id, as any item does.
            if (clicked) {
                chosen = item.id;
                close();
            }
            continue;
        }
        // A press opens or closes the popup; once one is open, the pointer
        // moving along the bar opens the others.
        if (pressed) {
            if (int(i) == openEntry) close();
            else open(int(i), -1);
        } else if (openEntry >= 0 && int(i) != openEntry) {
            open(int(i), -1);
        }
    }
    ImGui::EndDisabled();
    ImGui::EndMainMenuBar();
    bool onPopup = enabled && openEntry >= 0 && drawPopup(menu, height, chosen);
    // A press anywhere else only closes the menu.
    if (pressed && !onBar && !onPopup) close();
    if (chosenByKey >= 0) {
        chosen = chosenByKey;
        chosenByKey = -1;
    }
    return chosen;
}

bool handleMenuKey(const std::vector<platform::MenuItem>& menu, const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
    SDL_Keycode key = event.key.keysym.sym;
    bool down = event.type == SDL_KEYDOWN;
    if (key == SDLK_LALT || key == SDLK_RALT) {
        if (down && !event.key.repeat) altAlone = true;
        if (!down && altAlone) {
            altAlone = false;
            if (openEntry >= 0) close();
            else open(nextEntry(menu, -1, 1), 0);
        }
        return false; // Alt is still a key the game may see held
    }
    if (down) altAlone = false;
    if (key == SDLK_F10) {
        if (down && !event.key.repeat) {
            if (openEntry >= 0) close();
            else open(nextEntry(menu, -1, 1), 0);
        }
        return true;
    }
    if (openEntry < 0) return false;
    if (!down) return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE ||
        key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT;
    int count = int(menu[size_t(openEntry)].items.size());
    switch (key) {
    case SDLK_ESCAPE: close(); return true;
    case SDLK_LEFT: open(nextEntry(menu, openEntry, -1), 0); return true;
    case SDLK_RIGHT: open(nextEntry(menu, openEntry, 1), 0); return true;
    case SDLK_UP: highlighted = highlighted < 0 ? count - 1 : (highlighted + count - 1) % count; return true;
    case SDLK_DOWN: highlighted = (highlighted + 1) % count; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
        if (highlighted >= 0) chosenByKey = menu[size_t(openEntry)].items[size_t(highlighted)].id;
        close();
        return true;
    default: return false;
    }
}

bool menuOpen() { return openEntry >= 0; }
void closeMenu() { close(); }

} // namespace desktop
