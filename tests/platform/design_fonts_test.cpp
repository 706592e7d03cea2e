// A form set up at its design's sizes: each size applies as the form sets it, so the controls made
// after it are made in it, and the window ends with the fonts it would have had with the sizes
// applied afterwards.

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

#include "platform/look/design_fonts.h"

using yarnloom::applyDesignPointSizes;
using yarnloom::setUpAtDesignPointSizes;

namespace {

struct Form {
    QLabel* title = nullptr;
    QLineEdit* box = nullptr;
    QLabel* small = nullptr;
    double boxMadeAt = 0; // the box's size as it was made

    // In the order a form's setupUi sets things: a control's font and size, then its children.
    void setupUi(QWidget* window) {
        QFont face;
        face.setFamilies({QStringLiteral("Comic Sans MS")});
        window->setFont(face);
        window->setProperty("designPointSize", 9.75);
        title = new QLabel(window);
        QFont bold;
        bold.setBold(true);
        title->setFont(bold);
        title->setProperty("designPointSize", 14.25);
        box = new QLineEdit(window);
        boxMadeAt = box->font().pointSizeF();
        small = new QLabel(window);
        small->setProperty("designPointSize", 8.25);
    }
};

struct Fonts {
    QFont window, title, box, small;
    bool operator==(const Fonts&) const = default;
};

Fonts fontsOf(const QWidget& window, const Form& form) {
    return {window.font(), form.title->font(), form.box->font(), form.small->font()};
}

TEST(DesignPointSizesTest, ControlsAreMadeAtTheDesignSizeAndEndAsIfAppliedAfter) {
    QWidget later;
    Form afterwards;
    afterwards.setupUi(&later);
    applyDesignPointSizes(later);

    QWidget atOnce;
    Form asSet;
    setUpAtDesignPointSizes(atOnce, [&] { asSet.setupUi(&atOnce); });

    EXPECT_EQ(asSet.boxMadeAt, 9.75);
    EXPECT_EQ(afterwards.boxMadeAt, QApplication::font().pointSizeF());
    EXPECT_TRUE(fontsOf(atOnce, asSet) == fontsOf(later, afterwards));
    const struct {
        const QWidget* control;
        double points;
        bool bold;
    } cases[] = {
        {&atOnce, 9.75, false},
        {asSet.title, 14.25, true},
        {asSet.box, 9.75, false},
        {asSet.small, 8.25, false},
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.control->font().pointSizeF(), each.points) << each.points;
        EXPECT_EQ(each.control->font().bold(), each.bold) << each.points;
        EXPECT_EQ(each.control->font().families(), QStringList{QStringLiteral("Comic Sans MS")});
    }
}

TEST(DesignPointSizesTest, OnlyTheWindowBeingSetUpIsSized) {
    QWidget other;
    QWidget window;
    setUpAtDesignPointSizes(window, [&] {
        other.setProperty("designPointSize", 20.0); // another window's size, set meanwhile
        window.setProperty("designPointSize", 11.0);
    });
    EXPECT_EQ(window.font().pointSizeF(), 11.0);
    EXPECT_EQ(other.font().pointSizeF(), QApplication::font().pointSizeF());

    // Once set up, a size set later is the caller's to apply.
    window.setProperty("designPointSize", 12.0);
    EXPECT_EQ(window.font().pointSizeF(), 11.0);
}

} // namespace
