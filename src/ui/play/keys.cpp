// The Play Story window's keys: 1 to 5 press the response buttons in their order, as a click does.

#include <QTabWidget>

#include "ui/play/play_window.h"
#include "ui/window_keys.h"
#include "ui_play_window.h"

namespace yarnloom {

// Each response key is also written in its button's accessible description in the form.
void PlayWindow::connectKeys() {
    for (int k = 1; k <= 5; ++k) {
        addWindowKey(*this, QKeySequence(Qt::Key_0 + k), [this, k] {
            // The keys press what the conversation shows, and only while it is on show.
            QPushButton* button = cmdResponse_[static_cast<std::size_t>(k - 1)];
            if (ui_->tabPlay->currentWidget() == ui_->tabConversation &&
                button->isVisibleTo(this)) {
                button->click();
            }
        });
    }
    addWindowKey(*this, QKeySequence(Qt::Key_Escape), [this] { close(); });
}

} // namespace yarnloom
