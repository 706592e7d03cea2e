// The Play Story window's keys: 1 to 5 press the response buttons in their order, as a click does.

#include <QTabWidget>

#include "ui/actions.h"
#include "ui/play/play_window.h"
#include "ui_play_window.h"

namespace yarnloom {

// Each response key is also written in its button's accessible description in the form.
// Without a window (w null) the rows only describe the commands, as the help lists them.
std::vector<ActionRow> PlayWindow::keyRows(PlayWindow* w) {
    std::vector<ActionRow> rows;
    static const char* const ids[] = {"actResponse1", "actResponse2", "actResponse3",
                                      "actResponse4", "actResponse5"};
    for (int k = 1; k <= 5; ++k) {
        rows.push_back({.id = ids[k - 1],
                        .text = "Press this response",
                        .keys = {QKeySequence(Qt::Key_0 + k)},
                        .toolTip = false,
                        .handler = [w, k] {
                            // The keys press what the conversation shows, and only while it is
                            // on show.
                            QPushButton* button = w->cmdResponse_[static_cast<std::size_t>(k - 1)];
                            if (w->ui_->tabPlay->currentWidget() == w->ui_->tabConversation &&
                                button->isVisibleTo(w)) {
                                button->click();
                            }
                        }});
    }
    rows.push_back({.id = "actPressShown",
                    .text = "Resume, Play Again or the response in focus",
                    .keys = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                    .toolTip = false,
                    .handler = [w] { w->pressShownButton(); }});
    rows.push_back({.id = "actBack",
                    .text = "Back one part",
                    .keys = {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)},
                    .toolTip = false,
                    .handler = [w] { w->stepBack(); }});
    rows.push_back({.id = "actClose",
                    .text = "Close",
                    .keys = {QKeySequence(Qt::Key_Escape)},
                    .toolTip = false,
                    .handler = [w] { w->close(); }});
    return rows;
}

void PlayWindow::connectKeys() {
    makeActions(*this, keyRows(this));
}

} // namespace yarnloom
