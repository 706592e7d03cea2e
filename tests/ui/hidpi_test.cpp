// Runs on a screen with a device pixel ratio of 2 (see CMakeLists.txt).
#include "support/chooser_fixture.h"

using namespace yarnloom;
using namespace yarnloom::testing;

namespace {

struct Sized {
    const char* name;
    const char* picture;
    QSize size;
};

// Each picture at twice the size, kept at the size of the plain one in device-independent pixels.
void expectSharp(const QLabel* control, const QString& art, const Sized& c) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(control->size(), c.size);
    EXPECT_EQ(control->pixmap().devicePixelRatio(), 2.0);
    EXPECT_EQ(control->pixmap().size(), c.size * 2);
    EXPECT_EQ(control->pixmap().toImage(), loadPicture(art + c.picture, 2).toImage());
}

} // namespace

using HighDensityScreen = ChooserTest;

TEST_F(HighDensityScreen, TheMainWindowShowsEveryPictureSharpAtItsDesignSize) {
    frmMain& w = openMain();
    ASSERT_EQ(w.devicePixelRatioF(), 2.0);
    const QString art = home.path() + "/Art/";
    const Sized cases[] = {
        {"cmdOpen", "OpenStory.gif", {64, 64}},      {"lblChange_1", "ArrowLeft.gif", {40, 13}},
        {"lblChange_2", "ArrowRight.gif", {40, 13}}, {"cmdFindFolder", "OpenMini.gif", {29, 29}},
        {"cmdSave", "Save.gif", {29, 29}},           {"cmdInfo", "Info.gif", {32, 31}},
        {"picKesmor", "KesmorLogo.jpg", {127, 52}},
    };
    for (const Sized& c : cases) {
        expectSharp(control<QLabel>(w, c.name), art, c);
    }
    EXPECT_EQ(w.size(), QSize(549, 550));
    EXPECT_TRUE(messages.boxes.empty());

    // Pressed and released, each picture read again, still sharp and at the same size.
    auto* save = control<ImageButton>(w, "cmdSave");
    QTest::mousePress(save, Qt::LeftButton, {}, QPoint(3, 3));
    expectSharp(save, art, {"cmdSave pressed", "SavePress.gif", {29, 29}});
    QTest::mouseRelease(save, Qt::LeftButton, {}, QPoint(300, 300));
    expectSharp(save, art, {"cmdSave released", "Save.gif", {29, 29}});

    // The background covers the window exactly: its last pixel is the picture's last one.
    const QImage shot = w.grab().toImage();
    const QImage back = loadPicture(art + "back.jpg", 2).toImage();
    EXPECT_EQ(shot.size(), QSize(1098, 1100));
    EXPECT_EQ(shot.pixelColor(1096, 500), back.pixelColor(1096, 500));
}

TEST_F(HighDensityScreen, WithoutTheSharpPicturesThePlainOnesKeepTheLayout) {
    for (const QString& name : QDir(home.path() + "/Art").entryList({"*@2x.*"})) {
        QFile::remove(home.path() + "/Art/" + name);
    }
    frmMain& w = openMain();
    QApplication::processEvents();
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(control<QLabel>(w, "cmdOpen")->size(), QSize(64, 64));
    EXPECT_EQ(control<QLabel>(w, "cmdOpen")->pixmap().devicePixelRatio(), 1.0);
    EXPECT_EQ(control<QLabel>(w, "picKesmor")->size(), QSize(127, 52));
}

TEST_F(HighDensityScreen, TheChooserShowsItsButtonsSharpAtTheirDesignSize) {
    frmFile& dialog = openInOpenMode();
    const QString art = home.path() + "/Art/";
    expectSharp(control<QLabel>(dialog, "cmdOpen"), art, {"cmdOpen", "Tick.gif", {53, 51}});
    expectSharp(control<QLabel>(dialog, "cmdCancel"), art, {"cmdCancel", "Cancel.gif", {43, 43}});
    EXPECT_EQ(dialog.backgroundPicture().devicePixelRatio(), 2.0);
    EXPECT_TRUE(messages.boxes.empty());
}
