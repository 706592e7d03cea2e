#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Qt suites need one QApplication for the whole run; they run on the offscreen platform.
int main(int argc, char** argv) {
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
