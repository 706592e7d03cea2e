// The windows' icon carries every size the package installs for the desktop's icon theme, each
// exactly the installed picture, so the task bar and the switcher show a sharp one.

#include <QDir>
#include <QImage>
#include <QPainter>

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

// The icon decodes its pictures only when first asked for one; whatever is asked, in any mode
// and state, at any size and pixel ratio, it answers as a plain QIcon of the same pictures does.
TEST(WindowIcon, AnswersAsAPlainIconOfTheSamePictures) {
    QIcon plain;
    for (const int size : WindowIconSizes) {
        plain.addPixmap(QPixmap::fromImage(
            QImage(QStringLiteral(YARNLOOM_SOURCE_DIR "/res/icons/%1.png").arg(size))));
    }
    const QIcon icon = yarnloomWindowIcon();
    const QList<QSize> asked{{0, 0},     {1, 1},     {15, 15},   {16, 16},   {17, 17},
                             {20, 20},   {31, 31},   {40, 20},   {20, 40},   {64, 64},
                             {100, 100}, {255, 255}, {256, 256}, {300, 300}, {-1, -1}};
    for (const QIcon::Mode mode :
         {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
        for (const QIcon::State state : {QIcon::Off, QIcon::On}) {
            SCOPED_TRACE(QStringLiteral("mode %1 state %2").arg(mode).arg(state).toStdString());
            EXPECT_EQ(icon.availableSizes(mode, state), plain.availableSizes(mode, state));
            for (const QSize& size : asked) {
                SCOPED_TRACE(
                    QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
                EXPECT_EQ(icon.actualSize(size, mode, state), plain.actualSize(size, mode, state));
                for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
                    SCOPED_TRACE(ratio);
                    const QPixmap shown = icon.pixmap(size, ratio, mode, state);
                    const QPixmap expected = plain.pixmap(size, ratio, mode, state);
                    EXPECT_EQ(shown.devicePixelRatio(), expected.devicePixelRatio());
                    EXPECT_EQ(shown.toImage(), expected.toImage());
                }
            }
            // Painted into a rectangle, on a device of each pixel ratio.
            for (const qreal ratio : {1.0, 2.0}) {
                QImage shown(QSize(70, 50) * ratio, QImage::Format_ARGB32_Premultiplied);
                shown.setDevicePixelRatio(ratio);
                shown.fill(Qt::transparent);
                QImage expected = shown;
                {
                    QPainter painter(&shown);
                    icon.paint(&painter, QRect(3, 4, 60, 40), Qt::AlignCenter, mode, state);
                }
                {
                    QPainter painter(&expected);
                    plain.paint(&painter, QRect(3, 4, 60, 40), Qt::AlignCenter, mode, state);
                }
                EXPECT_EQ(shown, expected) << "painted at ratio " << ratio;
            }
        }
    }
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
