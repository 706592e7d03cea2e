#pragma once

#include <QObject>

#include <array>

#include "ui/main/title_colours.h"

class QTimer;
class QWidget;

namespace yarnloom {

class TitleLabel;

// The title and footer labels' colour cycle as it plays: the timer TimerColour (a child of the
// window, under that name) steps the cycle every 80 ms and paints the labels; a click on either
// label, or F2, pauses or resumes it.
class TitleColourPlayer : public QObject {
public:
    TitleColourPlayer(QWidget& window, std::array<TitleLabel*, 2> labels);

    // Starts the cycle from white, heading for yellow.
    void start();
    void toggle();
    // Where the colours are in their cycle.
    const TitleColourCycle& cycle() const { return colours_; }

private:
    void tick();
    void paint();

    std::array<TitleLabel*, 2> labels_;
    TitleColourCycle colours_;
    QTimer* timer_;
};

} // namespace yarnloom
