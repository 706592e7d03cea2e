// The editor's start-up exactly as the program runs it, ending once the main window has painted
// for the first time.

#include <QApplication>

#include "first_paint.h"
#include "ui/main/frm_main.h"
#include "ui/main/main.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    yarnloom::Main program;
    yarnloom::bench::quitAfterFirstPaint(program.mainWindow());
    return QApplication::exec();
}
