#include "platform/desktop/DesktopMenu.h"

#include <imgui.h>

#include <string>

namespace desktop {

namespace {

int openEntry = -1;      // the bar entry opened from the keyboard
int highlighted = 0;     // its highlighted item
bool altAlone = false;   // Alt is down and nothing else was pressed with it
int chosenByKey = -1;    // a command chosen with Enter, sent by the next draw
std::vector<float> entryLeft; // where each bar entry starts, for its popup

// ImGui takes "##" as the start of a hidden id, and an empty label would
// have no id at all; every item gets its place as its id instead.
std::string labelOf(const platform::MenuItem& item, size_t index) {
    return item.text + "##" + std::to_string(index);
}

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

void openFirst(const std::vector<platform::MenuItem>& menu) {
    openEntry = nextEntry(menu, -1, 1);
    highlighted = 0;
}

void drawKeyboardPopup(const std::vector<platform::MenuItem>& menu, float height) {
    if (!opensPopup(menu, openEntry)) {
        openEntry = -1;
        return;
    }
    const platform::MenuItem& entry = menu[size_t(openEntry)];
    float left = size_t(openEntry) < entryLeft.size() ? entryLeft[size_t(openEntry)] : 0.0f;
    ImGui::SetNextWindowPos(ImVec2(left, height));
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoSavedSettings |
                             ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImGui::GetStyleColorVec4(ImGuiCol_PopupBg));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImGui::GetStyle().FramePadding);
    if (ImGui::Begin("##keyboardMenu", nullptr, flags)) {
        for (size_t j = 0; j < entry.items.size(); ++j) {
            std::string label = labelOf(entry.items[j], j);
            if (ImGui::Selectable(label.c_str(), int(j) == highlighted)) {
                chosenByKey = entry.items[j].id;
                openEntry = -1;
            }
        }
    }
    ImGui::End();
    ImGui::PopStyleVar();
    ImGui::PopStyleColor();
}

} // namespace

int drawMenuBar(const std::vector<platform::MenuItem>& menu, bool enabled, float height) {
    int chosen = -1;
    if (!enabled) openEntry = -1;
    ImGuiStyle& style = ImGui::GetStyle();
    float padding = (height - ImGui::GetFontSize()) * 0.5f;
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(style.FramePadding.x, padding > 0 ? padding : 0));
    bool open = ImGui::BeginMainMenuBar();
    ImGui::PopStyleVar();
    if (!open) return chosen;
    ImGui::BeginDisabled(!enabled);
    entryLeft.assign(menu.size(), 0.0f);
    for (size_t i = 0; i < menu.size(); ++i) {
        const platform::MenuItem& item = menu[i];
        std::string label = labelOf(item, i);
        entryLeft[i] = ImGui::GetCursorScreenPos().x;
        if (!item.popup) {
            // A plain item on the bar: choosing it sends its id, as any item does.
            if (ImGui::MenuItem(label.c_str())) chosen = item.id;
            continue;
        }
        bool keyboardOpen = int(i) == openEntry;
        if (keyboardOpen) ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_NavHighlight));
        bool popupOpen = ImGui::BeginMenu(label.c_str());
        if (keyboardOpen) ImGui::PopStyleColor();
        if (!popupOpen) continue;
        openEntry = -1; // the mouse has taken over
        for (size_t j = 0; j < item.items.size(); ++j) {
            const platform::MenuItem& entry = item.items[j];
            std::string entryLabel = labelOf(entry, j);
            if (ImGui::MenuItem(entryLabel.c_str())) chosen = entry.id;
        }
        ImGui::EndMenu();
    }
    ImGui::EndDisabled();
    ImGui::EndMainMenuBar();
    if (enabled && openEntry >= 0) drawKeyboardPopup(menu, height);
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
            if (openEntry >= 0) openEntry = -1;
            else openFirst(menu);
        }
        return false; // Alt is still a key the game may see held
    }
    if (down) altAlone = false;
    if (key == SDLK_F10) {
        if (down && !event.key.repeat) {
            if (openEntry >= 0) openEntry = -1;
            else openFirst(menu);
        }
        return true;
    }
    if (openEntry < 0) return false;
    if (!down) return key == SDLK_RETURN || key == SDLK_KP_ENTER || key == SDLK_SPACE || key == SDLK_ESCAPE ||
                      key == SDLK_UP || key == SDLK_DOWN || key == SDLK_LEFT || key == SDLK_RIGHT;
    int count = int(menu[size_t(openEntry)].items.size());
    switch (key) {
    case SDLK_ESCAPE: openEntry = -1; return true;
    case SDLK_LEFT: openEntry = nextEntry(menu, openEntry, -1); highlighted = 0; return true;
    case SDLK_RIGHT: openEntry = nextEntry(menu, openEntry, 1); highlighted = 0; return true;
    case SDLK_UP: highlighted = (highlighted + count - 1) % count; return true;
    case SDLK_DOWN: highlighted = (highlighted + 1) % count; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
    case SDLK_SPACE:
        chosenByKey = menu[size_t(openEntry)].items[size_t(highlighted)].id;
        openEntry = -1;
        return true;
    default: return false;
    }
}

bool menuOpenFromKeyboard() { return openEntry >= 0; }
void closeKeyboardMenu() { openEntry = -1; }

} // namespace desktop
