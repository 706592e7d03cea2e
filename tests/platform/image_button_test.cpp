/*
 * Drives an image button with synthetic mouse events and accessibility calls, and checks the
 * picture loading beneath it. The fixture writes flat-coloured pictures to a temporary folder, so
 * the colour of one pixel tells which file the button is showing, while signal spies count
 * presses, releases and clicks. The screen reader test goes through Qt's accessibility interface
 * instead of the mouse, and has to run the event loop before it can see a click. The remaining
 * tests call the path and loading functions directly, for screens of several pixel ratios and, on
 * Unix, for files that are FIFOs.
 */
#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#ifdef __unix__
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <chrono>
#include <future>

#include "platform/a11y/accessibility.h"
#include "platform/widgets/image_button.h"

using yarnloom::doubleSizePicturePath;
using yarnloom::ImageButton;
using yarnloom::loadPicture;

namespace {

// The format is passed explicitly, so the name's extension does not decide it; PNG is tried only
// when saving as GIF fails. A second call with the same name overwrites the file, which lets a
// test swap a picture under the button. The check is an EXPECT because ASSERT cannot be used in a
// function that returns a value.
QString writePicture(const QTemporaryDir& dir, const QString& name, QSize size, QColor colour) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = dir.filePath(name);
    EXPECT_TRUE(image.save(path, "GIF") || image.save(path, "PNG"));
    return path;
}

// Members are initialised in the order declared: the folder must precede the two pictures written
// into it, and the window must precede the button, which it owns as its parent and deletes.
struct ImageButtonTest : ::testing::Test {
    QTemporaryDir dir;
    QWidget window;
    ImageButton* button = new ImageButton(&window);
    QString resting = writePicture(dir, "rest.png", {40, 13}, Qt::green);
    QString pressed = writePicture(dir, "press.png", {40, 13}, Qt::red);

    QColor shownColour() const { return button->pixmap().toImage().pixelColor(1, 1); }
};

} // namespace

TEST_F(ImageButtonTest, TakesThePictureSizeAndKeepsItsOwnWhenThePictureIsMissing) {
    // A size unlike the picture's 40 by 13, so that a failed load that resized the button would
    // show.
    button->resize(64, 64);
    EXPECT_FALSE(button->showPicture(dir.filePath("missing.gif")));
    EXPECT_EQ(button->size(), QSize(64, 64));
    EXPECT_TRUE(button->showPicture(resting));
    EXPECT_EQ(button->size(), QSize(40, 13));
    EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
}

TEST_F(ImageButtonTest, ShowsThePressedPictureFromPressToReleaseForAnyMouseButton) {
    button->setPictureFiles(resting, pressed);
    button->showPicture(resting);
    for (const Qt::MouseButton which : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        // A new spy each round, so the expected count of 1 is for this mouse button alone.
        QSignalSpy clicks(button, &ImageButton::clicked);
        QTest::mousePress(button, which, {}, QPoint(5, 5));
        EXPECT_EQ(shownColour(), QColor(Qt::red));
        QTest::mouseRelease(button, which, {}, QPoint(5, 5));
        EXPECT_EQ(shownColour(), QColor(Qt::green));
        EXPECT_EQ(clicks.count(), 1);
    }
}

TEST_F(ImageButtonTest, ReleaseOffTheButtonRestoresThePictureWithoutAClick) {
    button->setPictureFiles(resting, pressed);
    button->showPicture(resting);
    QSignalSpy clicks(button, &ImageButton::clicked);
    QSignalSpy releases(button, &ImageButton::released);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    // x = 200 lies outside the button, but the event is still sent to it, as happens when the
    // mouse is dragged off while held. So released is told and clicked is not.
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(200, 5));
    EXPECT_EQ(shownColour(), QColor(Qt::green));
    EXPECT_EQ(releases.count(), 1);
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ImageButtonTest, ReadsThePictureFileAgainAtEveryPress) {
    button->setPictureFiles(resting, pressed);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Same path and same size, only the colour differs: a picture kept from the first press would
    // still show red.
    writePicture(dir, "press.png", {40, 13}, Qt::blue);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(shownColour(), QColor(Qt::blue));
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
}

TEST_F(ImageButtonTest, TheSecondPressOfADoubleClickIsNoClick) {
    button->setPictureFiles(resting, pressed);
    QSignalSpy clicks(button, &ImageButton::clicked);
    QSignalSpy presses(button, &ImageButton::pressed);
    // What the system sends for a double-click: press, release, double-click, release.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, 5));
    // Built by hand so that only the double-click event goes between the click above and the
    // release below. Two releases arrive in all, yet one press and one click are counted.
    QMouseEvent second(QEvent::MouseButtonDblClick, QPointF(5, 5),
                       button->mapToGlobal(QPointF(5, 5)), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(button, &second);
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(presses.count(), 1);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(shownColour(), QColor(Qt::green));
}

// ---- What a screen reader sees ----

TEST_F(ImageButtonTest, AReaderSeesAPushButtonNamedByItsToolTipWhosePressActionClicks) {
    yarnloom::installAccessibility();
    yarnloom::installAccessibility(); // a second install adds no second interface
    button->setToolTip("Save Story");
    button->setAccessibleDescription("Ctrl+S");
    QSignalSpy clicks(button, &ImageButton::clicked);

    // The interface belongs to Qt, so the test does not delete it. The same pointer is used to the
    // end, which shows that a later change of name is read afresh.
    QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(button);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->role(), QAccessible::Button);
    EXPECT_EQ(reader->text(QAccessible::Name), "Save Story");
    EXPECT_EQ(reader->text(QAccessible::Description), "Ctrl+S");
    EXPECT_FALSE(reader->state().focusable);
    QAccessibleActionInterface* actions = reader->actionInterface();
    ASSERT_NE(actions, nullptr);
    EXPECT_EQ(actions->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    actions->doAction(QAccessibleActionInterface::pressAction());
    // The click is queued and not sent inside doAction, so a slot that opens a modal dialog cannot
    // hold up the reader's call. The event loop must run before the count moves.
    EXPECT_EQ(clicks.count(), 0); // once the reader's call has returned
    QApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);

    // A name of its own wins over the tool tip, which stays as designed.
    button->setAccessibleName("Choose Folder");
    EXPECT_EQ(reader->text(QAccessible::Name), "Choose Folder");
    EXPECT_EQ(button->toolTip(), "Save Story");

    // In a disabled window the press does nothing, as a mouse click does nothing there.
    window.setEnabled(false);
    actions->doAction(QAccessibleActionInterface::pressAction());
    // Runs whatever might have been queued; without this the count would stay at 1 even if a click
    // were on its way.
    QApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);
}

TEST(DoubleSizePicturePath, PutsTheMarkBeforeTheExtensionOfTheFileName) {
    // Only a dot after the last separator, of either kind, starts an extension: in
    // /home/a.b/Art/Picture the dot belongs to a folder, so the mark goes at the end. A name that
    // merely begins with a dot, such as .gif, counts as having no extension.
    const std::pair<QString, QString> cases[] = {
        {"/home/writer/Art/Save.gif", "/home/writer/Art/Save@2x.gif"},
        {"C:\\Yarnloom\\Art\\back.jpg", "C:\\Yarnloom\\Art\\back@2x.jpg"},
        {"/home/a.b/Art/Picture", "/home/a.b/Art/Picture@2x"},
        {"C:\\a.b\\Picture", "C:\\a.b\\Picture@2x"},
        {"/home/writer/Art/.gif", "/home/writer/Art/.gif@2x"},
    };
    for (const auto& [plain, sharp] : cases) {
        EXPECT_EQ(doubleSizePicturePath(plain), sharp) << plain.toStdString();
    }
}

TEST_F(ImageButtonTest, AboveRatioOneThePictureAtTwiceTheSizeIsReadWhenThereIsOne) {
    writePicture(dir, "rest@2x.png", {80, 26}, Qt::blue);
    for (const qreal ratio : {1.25, 2.0, 3.0}) {
        const QPixmap sharp = loadPicture(resting, ratio);
        EXPECT_EQ(sharp.size(), QSize(80, 26)) << ratio;
        // The ratio is the picture's own, 2, whatever the screen's: 80 by 26 pixels divided by 2
        // gives the 40 by 13 of the plain picture, so the layout stays the same at 1.25 and at 3.
        EXPECT_EQ(sharp.devicePixelRatio(), 2.0) << ratio;
        EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(40, 13)) << ratio;
        EXPECT_EQ(sharp.toImage().pixelColor(1, 1), QColor(Qt::blue)) << ratio;
    }
    // The blue twin is still in the folder here, so green proves it is passed over at ratio 1.
    const QPixmap plain = loadPicture(resting, 1);
    EXPECT_EQ(plain.size(), QSize(40, 13));
    EXPECT_EQ(plain.devicePixelRatio(), 1.0);
    EXPECT_EQ(plain.toImage().pixelColor(1, 1), QColor(Qt::green));
    // No twin: the plain picture, at its own ratio; neither: nothing.
    EXPECT_EQ(loadPicture(pressed, 2).toImage().pixelColor(1, 1), QColor(Qt::red));
    EXPECT_EQ(loadPicture(pressed, 2).devicePixelRatio(), 1.0);
    EXPECT_TRUE(loadPicture(dir.filePath("missing.gif"), 2).isNull());
}

#ifdef __unix__
// A FIFO, or a link to one, in a picture's place (a home others may write can hold one): no
// picture, at once, rather than a start that waits for a writer for ever.
TEST_F(ImageButtonTest, AFifoInAPicturesPlaceIsNoPictureAndNoWait) {
    const QString fifo = dir.filePath("fifo.gif");
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("link.gif")));
    // The FIFO stands in for the twin of rest.png, so the third case below meets it only through
    // the ratio of 2.
    ASSERT_TRUE(QFile::link(fifo, dir.filePath("rest@2x.png")));
    for (const auto& [name, ratio] :
         {std::pair{"fifo.gif", 1.0}, std::pair{"link.gif", 1.0}, std::pair{"rest.png", 2.0}}) {
        SCOPED_TRACE(name);
        // Read on another thread, so that a read that blocks fails the test after 10 seconds
        // instead of hanging it. The name and ratio are copied by init-capture because structured
        // bindings could not be captured directly before C++20.
        auto read = std::async(std::launch::async, [&, name = name, ratio = ratio] {
            return loadPicture(dir.filePath(name), ratio).toImage();
        });
        if (read.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // Lets the waiting reader go, so the test can end.
            ::close(::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK));
            // FAIL returns from the test, and the future's destructor then waits for its thread.
            // That is why the reader is released first: opening the write end ends its wait, and
            // closing it gives end of file. O_NONBLOCK keeps this open from waiting in turn if no
            // reader is there.
            FAIL() << "the picture's read waits on the FIFO";
        }
        const QImage image = read.get();
        if (std::string(name) == "rest.png") {
            EXPECT_EQ(image.pixelColor(1, 1), QColor(Qt::green)); // the plain one instead
        } else {
            EXPECT_TRUE(image.isNull());
        }
    }
}
#endif
