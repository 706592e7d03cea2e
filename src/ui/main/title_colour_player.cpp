#include "title_colour_player.h"

#include <QTimer>
#include <QWidget>

#include "ui/main/title_label.h"

namespace yarnloom {

TitleColourPlayer::TitleColourPlayer(QWidget& window, std::array<TitleLabel*, 2> labels)
    : QObject(&window), labels_(labels), timer_(new QTimer(&window)) {
    // A child of the window under its own name, so the tests find it as they find the controls.
    timer_->setObjectName(QStringLiteral("TimerColour"));
    timer_->setInterval(80);
    connect(timer_, &QTimer::timeout, this, &TitleColourPlayer::tick);
}

void TitleColourPlayer::start() {
    colours_.StartTitleColours();
    timer_->start();
}

void TitleColourPlayer::tick() {
    if (colours_.tick()) {
        paint();
    }
}

// The labels keep these colours in every state of the window, also while it is disabled; each
// label repaints itself and nothing else, its border still in the window's text colour.
void TitleColourPlayer::paint() {
    const Colour& c = colours_.CurrentColour();
    const QColor back(c[0], c[1], c[2]);
    const QColor text(255 - c[0], 255 - c[1], 255 - c[2]);
    for (TitleLabel* label : labels_) {
        label->setColours(back, text);
    }
}

void TitleColourPlayer::toggle() {
    if (timer_->isActive()) {
        timer_->stop();
    } else {
        timer_->start();
    }
}

} // namespace yarnloom
