// Long lines in a line edit: a text far beyond any story line is drawn unshaped, and a box back
// within the bound draws exactly as before, its font still following the window's.

#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <gtest/gtest.h>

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

} // namespace
