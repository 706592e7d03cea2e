// The contrast rule as WCAG 2 states it, the pick of a text colour on a fixed design background
// and of the spelling underline's colour, and keepTextReadable on real widgets.

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/look/readable_colours.h"

using namespace yarnloom;

namespace {

const QColor Black(0, 0, 0);
const QColor White(255, 255, 255);
const QColor Lavender(0xC0, 0xC0, 0xFF);   // the plain boxes, the lists, the part caption
const QColor Periwinkle(0x80, 0x80, 0xFF); // the captions
const QColor Cream(0xFF, 0xFF, 0xC0);      // the ticks panel
const QColor Magenta(0xC0, 0x00, 0xC0);    // the story boxes
const QColor NearWhite(0xEE, 0xEE, 0xEC);  // a dark theme's text

TEST(ContrastRatio, MeasuresAsWcagDoes) {
    struct Case {
        QColor a;
        QColor b;
        double ratio;
    };
    const Case cases[] = {
        {Black, White, 21.0},
        {White, White, 1.0},
        {Black, Black, 1.0},
        // The figures WCAG's own examples give: #777 is just short of 4.5:1 on white.
        {QColor(0x77, 0x77, 0x77), White, 4.48},
        {QColor(0x76, 0x76, 0x76), White, 4.54},
        // The design's pairs.
        {White, Magenta, 5.25},
        {Black, Magenta, 4.00},
        {Black, Periwinkle, 6.45},
        {White, Periwinkle, 3.26},
        {NearWhite, Lavender, 1.48},
        {QColor(255, 0, 0), Magenta, 1.31},
        {QColor(255, 0, 0), Lavender, 2.33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.name().toStdString() + " on " + c.b.name().toStdString());
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.01);
        EXPECT_DOUBLE_EQ(contrastRatio(c.a, c.b), contrastRatio(c.b, c.a));
    }
    // Alpha plays no part: a colour is measured as it is given.
    EXPECT_DOUBLE_EQ(contrastRatio(QColor(0, 0, 0, 10), White), 21.0);
}

TEST(ReadableTextColour, KeepsTheSystemsColourWhileItReadsElseTakesBlack) {
    struct Case {
        QColor system;
        QColor background;
        QColor expected;
    };
    const Case cases[] = {
        // A light theme: its dark text reads on every design fill and is kept exactly.
        {Black, Lavender, Black},
        {QColor(0x2E, 0x34, 0x36), Cream, QColor(0x2E, 0x34, 0x36)},
        {QColor(0x10, 0x10, 0x40), Periwinkle, QColor(0x10, 0x10, 0x40)},
        // A dark theme's near-white text does not, nor does grey text just short of 4.5:1.
        {NearWhite, Lavender, Black},
        {NearWhite, Cream, Black},
        {White, Periwinkle, Black},
        {QColor(0x77, 0x77, 0x77), White, Black},
        {QColor(0x76, 0x76, 0x76), White, QColor(0x76, 0x76, 0x76)},
        // Light text on a dark fill reads and stays.
        {NearWhite, Magenta, NearWhite},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system.name().toStdString() + " on " + c.background.name().toStdString());
        EXPECT_EQ(readableTextColour(c.system, c.background).name().toStdString(),
                  c.expected.name().toStdString());
    }
}

TEST(VisibleUnderlineColour, IsRedWhereRedStandsOutElseTheFirstColourThatDoes) {
    struct Case {
        QColor background;
        QColor expected;
    };
    const Case cases[] = {
        {White, QColor(0xFF, 0x00, 0x00)},    // 4.0:1
        {Black, QColor(0xFF, 0x00, 0x00)},    // 5.25:1
        {Lavender, QColor(0xC0, 0x00, 0x00)}, // red 2.33:1, darker red 3.77:1
        {Cream, QColor(0xFF, 0x00, 0x00)},    // 3.81:1
        {Magenta, QColor(0xFF, 0xFF, 0x00)},  // red 1.31:1, yellow 4.89:1
        {QColor(0xFF, 0x00, 0x00), QColor(0xFF, 0xFF, 0x00)},
        {QColor(0xFF, 0xFF, 0x00), QColor(0xFF, 0x00, 0x00)}, // 3.72:1
        {QColor(0x00, 0x00, 0xC0), QColor(0xFF, 0xFF, 0x00)}, // red 2.98:1
        {QColor(0xFF, 0xFF, 0xC0).darker(120), QColor(0xC0, 0x00, 0x00)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.background.name().toStdString());
        const QColor picked = visibleUnderlineColour(c.background);
        EXPECT_EQ(picked.name().toStdString(), c.expected.name().toStdString());
        EXPECT_GE(contrastRatio(picked, c.background), MarkContrast);
    }
    // Every grey and every fully saturated hue gets a colour that stands out.
    for (int v = 0; v <= 255; v += 5) {
        for (const QColor& background :
             {QColor(v, v, v), QColor::fromHsv(v * 359 / 255, 255, 255), QColor(v, 0, v)}) {
            EXPECT_GE(contrastRatio(visibleUnderlineColour(background), background), MarkContrast)
                << background.name().toStdString();
        }
    }
}

// A window whose text is a dark theme's near-white, with controls as a form makes them.
struct KeepTextReadable : ::testing::Test {
    QWidget window;
    QLabel* caption = new QLabel("Story Title", &window);           // its own light fill
    QLabel* onWindow = new QLabel("Elsewhere", &window);            // no fill of its own
    QLabel* designed = new QLabel("Designed", &window);             // its own fill and its own text
    QCheckBox* tick = new QCheckBox("Save To 'Standard'", &window); // fill, base and button

    KeepTextReadable() {
        QPalette dark = window.palette();
        dark.setColor(QPalette::Active, QPalette::WindowText, NearWhite);
        dark.setColor(QPalette::Inactive, QPalette::WindowText, NearWhite);
        dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x91, 0x91, 0x90));
        dark.setColor(QPalette::Text, White);
        dark.setColor(QPalette::ButtonText, NearWhite);
        dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
        window.setPalette(dark);
        give(*caption, {QPalette::Window}, Periwinkle);
        give(*designed, {QPalette::Window}, Periwinkle);
        QPalette own = designed->palette();
        own.setColor(QPalette::WindowText, QColor(0x40, 0x40, 0x40));
        designed->setPalette(own);
        give(*tick, {QPalette::Window, QPalette::Base, QPalette::Button}, Cream);
    }

    static void give(QWidget& control, std::initializer_list<QPalette::ColorRole> roles,
                     const QColor& fill) {
        QPalette colours; // nothing set but these, as a form writes it
        for (const QPalette::ColorRole role : roles) {
            for (const QPalette::ColorGroup group :
                 {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
                colours.setColor(group, role, fill);
            }
        }
        control.setPalette(colours);
        control.setAutoFillBackground(true);
    }
};

TEST_F(KeepTextReadable, GivesEachDesignFillTextThatReadsOnItInEveryGroup) {
    keepTextReadable(window);
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        SCOPED_TRACE(group);
        EXPECT_EQ(caption->palette().color(group, QPalette::WindowText), Black);
        for (const QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
            EXPECT_EQ(tick->palette().color(group, role), Black) << role;
        }
        // The design's own text colour and a control without a fill of its own are left alone.
        EXPECT_EQ(designed->palette().color(group, QPalette::WindowText), QColor(0x40, 0x40, 0x40));
        EXPECT_EQ(onWindow->palette().color(group, QPalette::WindowText),
                  window.palette().color(group, QPalette::WindowText));
        // The label's text on its base colour is not the label's: no fill of its own there.
        EXPECT_EQ(caption->palette().color(group, QPalette::Text), White);
    }
}

TEST_F(KeepTextReadable, ChangesNothingWhereTheSystemsTextReads) {
    QPalette light = window.palette();
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        light.setColor(role, QColor(0x20, 0x20, 0x20));
    }
    window.setPalette(light);
    const QPalette captionBefore = caption->palette();
    const QPalette tickBefore = tick->palette();
    keepTextReadable(window);
    EXPECT_EQ(caption->palette(), captionBefore);
    EXPECT_EQ(caption->palette().resolveMask(), captionBefore.resolveMask());
    EXPECT_EQ(tick->palette(), tickBefore);
    EXPECT_EQ(tick->palette().resolveMask(), tickBefore.resolveMask());
}

} // namespace
