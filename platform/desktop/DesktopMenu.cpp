#include "platform/desktop/DesktopMenu.h"

#include <imgui.h>

#include <string>

namespace desktop {

namespace {

// ImGui takes "##" as the start of a hidden id, and an empty label would
// have no id at all; every item gets its place as its id instead.
std::string labelOf(const platform::MenuItem& item, size_t index) {
    return item.text + "##" + std::to_string(index);
}

} // namespace

int drawMenuBar(const std::vector<platform::MenuItem>& menu, bool enabled, float height) {
    int chosen = -1;
    ImGuiStyle& style = ImGui::GetStyle();
    float padding = (height - ImGui::GetFontSize()) * 0.5f;
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(style.FramePadding.x, padding > 0 ? padding : 0));
    bool open = ImGui::BeginMainMenuBar();
    ImGui::PopStyleVar();
    if (!open) return chosen;
    ImGui::BeginDisabled(!enabled);
    for (size_t i = 0; i < menu.size(); ++i) {
        const platform::MenuItem& item = menu[i];
        std::string label = labelOf(item, i);
        if (!item.popup) {
            // A plain item on the bar: choosing it sends its id, as any item does.
            if (ImGui::MenuItem(label.c_str())) chosen = item.id;
            continue;
        }
        if (!ImGui::BeginMenu(label.c_str())) continue;
        for (size_t j = 0; j < item.items.size(); ++j) {
            const platform::MenuItem& entry = item.items[j];
            std::string entryLabel = labelOf(entry, j);
            if (entry.popup) {
                // The game's menu has no nested popups; show one flat.
                ImGui::TextDisabled("%s", entry.text.c_str());
            } else if (ImGui::MenuItem(entryLabel.c_str())) {
                chosen = entry.id;
            }
        }
        ImGui::EndMenu();
    }
    ImGui::EndDisabled();
    ImGui::EndMainMenuBar();
    return chosen;
}

} // namespace desktop
