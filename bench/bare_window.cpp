// The reference for the editor's start-up: a bare Qt window of the main window's size with one
// GIF label, built and run like the editor (from a home folder holding Art/). It quits after its
// first paint, or with --stay keeps running (for idle measurements).

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QWidget>

#include <cstring>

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
    if (argc < 2 || std::strcmp(argv[1], "--stay") != 0) {
        yarnloom::bench::quitAfterFirstPaint(window);
    }
    window.show();
    return QApplication::exec();
}
