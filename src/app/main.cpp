#include <QApplication>

#include "ui/main/main.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    yarnloom::Main program;
    return QApplication::exec();
}
