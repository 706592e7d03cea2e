// Long lines in a line edit: a text far beyond any story line is drawn unshaped, and a box back
// within the bound draws exactly as before, its font still following the window's.

#include <QCoreApplication>
#include <QEvent>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <vector>

#include "platform/widgets/long_line_layout.h"

using namespace yarnloom;

namespace {

QImage picture(QWidget& widget) {
    return widget.grab().toImage();
}

TEST(LongLineLayout, ABoxDrawsUnshapedOnlyWhileItsTextIsLong) {
    QWidget window;
    auto* box = new QLineEdit(&window);
    box->setMaxLength(2'000'000);
    keepLineLayoutFitted(*box);
    window.show();
    const QFont before = box->font();
    const struct {
        qsizetype length;
        bool unshaped;
    } steps[] = {{12, false},       {LongLineChars, false}, {LongLineChars + 1, true},
                 {1'000'000, true}, {LongLineChars, false}, {0, false}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.length);
        box->setText(QString(step.length, QLatin1Char('w')));
        EXPECT_EQ(drawsUnshaped(*box), step.unshaped);
        if (!step.unshaped) {
            // The box's font is what it inherits, as if it had never been long.
            EXPECT_EQ(box->font(), before);
            EXPECT_FALSE(box->testAttribute(Qt::WA_SetFont));
        }
    }
}

// Fitted before its text is set, the box shows the text unshaped from its first layout; back
// to a short text it draws the very pixels it drew before, and a later window font reaches it.
TEST(LongLineLayout, AShortTextLooksAsBeforeAndTheWindowsFontStillReachesTheBox) {
    QWidget window;
    auto* box = new QLineEdit(&window);
    box->setMaxLength(2'000'000);
    box->resize(300, 24);
    window.resize(320, 40);
    window.show();
    const QString story = QStringLiteral("AVAST ye, Wolfgang. T.V. offers \u00e9clat.");
    box->setText(story);
    const QImage shaped = picture(*box);

    fitLineLayout(*box, 1'000'000);
    EXPECT_TRUE(drawsUnshaped(*box));
    box->setText(QString(1'000'000, QLatin1Char('w')));
    EXPECT_TRUE(drawsUnshaped(*box));

    fitLineLayout(*box, story.size());
    box->setText(story);
    EXPECT_FALSE(drawsUnshaped(*box));
    EXPECT_EQ(picture(*box), shaped);

    QFont bigger = window.font();
    bigger.setPointSizeF(window.font().pointSizeF() * 2);
    window.setFont(bigger);
    EXPECT_EQ(box->font().pointSizeF(), bigger.pointSizeF());
}

// The boxes' paints in the order they came.
class Paints : public QObject {
public:
    std::vector<QObject*> order;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            order.push_back(watched);
        }
        return false;
    }
};

// Long boxes given their texts together are painted one a turn of the event loop, in the order
// they were given them, each once; a box gone before its turn is passed over.
TEST(LongLineLayout, LongBoxesGivenTheirTextsTogetherArePaintedOneATurn) {
    QWidget window;
    window.resize(320, 200);
    std::vector<QLineEdit*> boxes;
    Paints paints;
    for (int n = 0; n < 4; ++n) {
        auto* box = new QLineEdit(&window);
        box->setMaxLength(2'000'000);
        box->setGeometry(0, n * 30, 300, 24);
        box->installEventFilter(&paints);
        boxes.push_back(box);
    }
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    paints.order.clear();

    const QString text(LongLineChars + 1, QLatin1Char('w'));
    for (QLineEdit* box : boxes) {
        paintInTurn(*box);
        box->setText(text);
    }
    for (QLineEdit* box : boxes) {
        EXPECT_FALSE(box->updatesEnabled());
    }
    delete boxes[2];
    boxes.erase(boxes.begin() + 2);
    // A turn paints no box, the next the first one only.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(paints.order, std::vector<QObject*>{boxes[0]});
    ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.back()->updatesEnabled(); }));
    QTest::qWait(20);
    EXPECT_EQ(paints.order, (std::vector<QObject*>{boxes[0], boxes[1], boxes[2]}));
}

// A box the window never paints (here one of no size) holds the long boxes after it back only a
// moment.
TEST(LongLineLayout, ABoxNeverPaintedHoldsTheNextOnlyAMoment) {
    QWidget window;
    window.resize(320, 100);
    Paints paints;
    auto* unseen = new QLineEdit(&window);
    unseen->setGeometry(0, 0, 0, 0);
    auto* seen = new QLineEdit(&window);
    seen->setGeometry(0, 30, 300, 24);
    seen->installEventFilter(&paints);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QString text(LongLineChars + 1, QLatin1Char('w'));
    for (QLineEdit* box : {unseen, seen}) {
        box->setMaxLength(2'000'000);
        paintInTurn(*box);
        box->setText(text);
    }
    paints.order.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !paints.order.empty(); }, 5000));
    EXPECT_TRUE(unseen->updatesEnabled());
    EXPECT_TRUE(seen->updatesEnabled());
}

} // namespace
