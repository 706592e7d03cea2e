// The Play Story window's keys: 1 to 5 press the response buttons in their order, as a click does.

#include <QTabWidget>

#include "ui/actions.h"
#include "ui/play/play_window.h"
#include "ui_play_window.h"

namespace yarnloom {

// Each response key is also written in its button's accessible description in the form.
void PlayWindow::connectKeys() {
    std::vector<ActionRow> rows;
    static const char* const ids[] = {"actResponse1", "actResponse2", "actResponse3",
                                      "actResponse4", "actResponse5"};
    for (int k = 1; k <= 5; ++k) {
        rows.push_back({.id = ids[k - 1],
                        .text = "Press this response",
                        .keys = {QKeySequence(Qt::Key_0 + k)},
                        .toolTip = false,
                        .handler = [this, k] {
                            // The keys press what the conversation shows, and only while it is
                            // on show.
                            QPushButton* button = cmdResponse_[static_cast<std::size_t>(k - 1)];
                            if (ui_->tabPlay->currentWidget() == ui_->tabConversation &&
                                button->isVisibleTo(this)) {
                                button->click();
                            }
                        }});
    }
    rows.push_back({.id = "actPressShown",
                    .text = "Resume, Play Again or the response in focus",
                    .keys = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
                    .toolTip = false,
                    .handler = [this] { pressShownButton(); }});
    rows.push_back({.id = "actBack",
                    .text = "Back one part",
                    .keys = {QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)},
                    .toolTip = false,
                    .handler = [this] { stepBack(); }});
    rows.push_back({.id = "actClose",
                    .text = "Close",
                    .keys = {QKeySequence(Qt::Key_Escape)},
                    .toolTip = false,
                    .handler = [this] { close(); }});
    makeActions(*this, rows);
}

} // namespace yarnloom
