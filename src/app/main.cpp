#include <QApplication>

#include <optional>

#include "ui/main/main.h"
#include "ui/paper/export_command.h"

int main(int argc, char** argv) {
    // An export runs without a window and ends.
    if (const std::optional<int> status = yarnloom::runExportCommand(argc, argv)) {
        return *status;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Yarnloom"));
    QApplication::setApplicationVersion(QStringLiteral(YARNLOOM_VERSION));
    // Lets the desktop match the windows to the menu entry. No display name: on X11 Qt would
    // append it to every window's caption.
    QGuiApplication::setDesktopFileName(QStringLiteral(YARNLOOM_APP_ID));
    yarnloom::Main program;
    return QApplication::exec();
}
