// The windows' icon carries every size the package installs for the desktop's icon theme, each
// exactly the installed picture, so the task bar and the switcher show a sharp one.

#include <QDir>
#include <QImage>

#include "support/chooser_fixture.h"
#include "ui/window_icon.h"

using namespace yarnloom;
using namespace yarnloom::testing;

namespace {

QImage installed(int size) {
    return QImage(QStringLiteral(YARNLOOM_SOURCE_DIR "/res/icons/%1.png").arg(size))
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

TEST(WindowIcon, CarriesEveryInstalledSizeExactly) {
    const QIcon icon = yarnloomWindowIcon();
    QList<QSize> expected;
    QStringList files;
    for (const int size : WindowIconSizes) {
        SCOPED_TRACE(size);
        expected << QSize(size, size);
        files << QStringLiteral("%1.png").arg(size);
        const QImage shown = icon.pixmap(QSize(size, size)).toImage();
        EXPECT_EQ(shown.size(), QSize(size, size));
        EXPECT_EQ(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), installed(size));
    }
    EXPECT_EQ(icon.availableSizes(), expected);
    // What the package installs: the same pictures, no size more or less.
    QStringList present = QDir(QStringLiteral(YARNLOOM_SOURCE_DIR "/res/icons"))
                              .entryList({QStringLiteral("*.png")}, QDir::Files);
    std::sort(present.begin(), present.end());
    std::sort(files.begin(), files.end());
    EXPECT_EQ(present, files);
}

TEST_F(ChooserTest, BothWindowsCarryTheIconAtEverySize) {
    frmMain& w = openMain();
    frmFile& dialog = openInOpenMode();
    for (const QWidget* window : {static_cast<QWidget*>(&w), static_cast<QWidget*>(&dialog)}) {
        EXPECT_EQ(window->windowIcon().availableSizes().size(),
                  static_cast<qsizetype>(WindowIconSizes.size()));
        EXPECT_EQ(window->windowIcon().pixmap(256).toImage().convertToFormat(
                      QImage::Format_ARGB32_Premultiplied),
                  installed(256));
    }
}

} // namespace
