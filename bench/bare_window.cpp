// The reference for the editor's start-up: a bare Qt window of the main window's size with one
// GIF label, built and run like the editor (from a home folder holding Art/). It quits after its
// first paint, or with --stay keeps running (for idle measurements). With --text it also shows one
// line of text in the editor's font: the least any window with text pays for its fonts.

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <cstring>
#include <optional>

#include "first_paint.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.setFixedSize(549, 550);
    QLabel label(&window);
    label.setPixmap(QPixmap(QStringLiteral("Art/OpenStory.gif")));
    label.move(42, 45);
    label.adjustSize();
    const auto option = [&](const char* name) {
        return argc > 1 && std::strcmp(argv[1], name) == 0;
    };
    // Only with --text: even an empty label asks the font database for its font, which starts
    // fontconfig and opens every font file, so a window without one is the truly bare anchor.
    std::optional<QLabel> text;
    if (option("--text")) {
        text.emplace(&window);
        QFont font(QStringLiteral("Comic Sans MS"));
        font.setPointSizeF(9.75);
        text->setFont(font);
        text->setText(QStringLiteral("SimGolf Yarnloom"));
        text->move(147, 42);
        text->adjustSize();
    }
    if (!option("--stay")) {
        yarnloom::bench::quitAfterFirstPaint(window);
    }
    window.show();
    return QApplication::exec();
}
