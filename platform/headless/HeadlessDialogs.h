// Headless dialogs: each opening of a dialog takes the next list of answers
// queued for its template and carries them out in order. A dialog still open
// when its answers run out (or that had none) gets "press 2" when it has a
// button 2, else "press 1". Openings, closings and message boxes are
// reported as events.
#pragma once
#include <string>
#include <vector>

namespace headless {

struct DialogAction {
    enum Kind { SET,
        PRESS,
        ESCAPE,
        CLOSEBOX };
    Kind kind = PRESS;
    int controlId = 0;
    std::string text; // for SET
};

// The answers for one future opening of dialog `templateId`.
void queueDialogAnswers(int templateId, std::vector<DialogAction> actions);
void clearDialogAnswers();

} // namespace headless
