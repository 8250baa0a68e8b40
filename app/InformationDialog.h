// The information dialog: one of the five texts in a read-only edit, shown
// from the menu and once at the first start. Only OK closes it.
#pragma once
#include <cstdint>

#include "platform/Dialogs.h"
#include "resources/ResourceIds.h"

void runInformationDialog();
// The information text's colours: black on white.
void informationTextColours(platform::DialogColours& colours);
intptr_t informationDialogProcedure(platform::Dialog* dialog, uint32_t message, uintptr_t wParam, intptr_t lParam);
