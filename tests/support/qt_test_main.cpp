#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Qt suites need one QApplication for the whole run; they run on the offscreen platform.
int main(int argc, char** argv) {
    // A home of the run's own, so no test reaches a developer's files in theirs: the desktop's
    // trash (a renamed story's earlier file goes there) is under its XDG_DATA_HOME.
    const QTemporaryDir user;
    QDir(user.path()).mkpath(QStringLiteral("home/.local/share"));
    qputenv("HOME", (user.path() + "/home").toUtf8());
    qputenv("XDG_DATA_HOME", (user.path() + "/home/.local/share").toUtf8());
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    // No Wine prefix unless a test makes one: the user's own ~/.wine would change what the
    // chooser's "c:" opens.
    const QTemporaryDir noWine;
    qputenv("WINEPREFIX", noWine.path().toUtf8());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
