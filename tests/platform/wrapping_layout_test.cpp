// The wrapping layout on real widgets: captions and lists in cells that take as many columns as
// the width allows, and buttons that flow into rows with their stretch, at several widths.

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/widgets/wrapping_layout.h"

using yarnloom::WrappingLayout;

namespace {

// Every widget lies inside the area and overlaps no other.
void expectInsideAndApart(const QWidget& area, const std::vector<QWidget*>& widgets) {
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        const QRect at = widgets[i]->geometry();
        EXPECT_TRUE(area.rect().contains(at)) << i << " at " << at.x() << "," << at.y();
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            EXPECT_FALSE(at.intersects(widgets[j]->geometry())) << i << " and " << j;
        }
    }
}

TEST(WrappingLayout, CellsTakeAsManyColumnsAsTheWidthAllowsWithTheirCaptionsLinedUp) {
    QWidget area;
    auto* layout = new WrappingLayout(2, &area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    std::vector<QWidget*> widgets;
    std::vector<QLabel*> captions;
    for (int i = 0; i < 8; ++i) {
        auto* caption = new QLabel(i % 2 == 0 ? "Style" : "Character 1 Personality");
        caption->setFixedWidth(100);
        auto* list = new QComboBox;
        list->setMinimumWidth(94);
        list->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        layout->addWidget(caption);
        layout->addWidget(list);
        widgets.push_back(caption);
        widgets.push_back(list);
        captions.push_back(caption);
    }
    // A cell is 100 + 6 + 94 = 200 wide; n cells and their gaps take 206n - 6.
    struct Case {
        int width;
        int columns;
        int rows;
    };
    for (const Case c :
         {Case{1000, 4, 2}, Case{818, 4, 2}, Case{817, 3, 3}, Case{612, 3, 3}, Case{611, 2, 4},
          Case{406, 2, 4}, Case{405, 1, 8}, Case{200, 1, 8}, Case{2000, 8, 1}}) {
        SCOPED_TRACE(c.width);
        area.resize(c.width, layout->heightForWidth(c.width));
        layout->setGeometry(area.rect());
        EXPECT_EQ(layout->columns(), c.columns);
        EXPECT_EQ(layout->rows(), c.rows);
        expectInsideAndApart(area, widgets);
        // The lists of one column begin at one x, after the captions.
        for (std::size_t n = 0; n < captions.size(); ++n) {
            EXPECT_EQ(widgets[2 * n + 1]->x() - captions[n]->x(), 106);
        }
        // The height the layout asks for is what its rows take.
        int bottom = 0;
        for (const QWidget* w : widgets) {
            bottom = std::max(bottom, w->geometry().bottom() + 1);
        }
        EXPECT_EQ(layout->heightForWidth(c.width), bottom);
    }
    EXPECT_EQ(layout->minimumSize().width(), 200);
}

TEST(WrappingLayout, ButtonsFlowIntoRowsAndWhatFollowsTheStretchStaysTogetherAtTheRight) {
    QWidget area;
    auto* layout = new WrappingLayout(1, &area);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    std::vector<QWidget*> buttons;
    for (int i = 0; i < 6; ++i) {
        if (i == 4) {
            layout->addStretch();
        }
        auto* button = new QPushButton(QString::number(i));
        button->setFixedWidth(100);
        layout->addWidget(button);
        buttons.push_back(button);
    }
    auto* hidden = new QPushButton("hidden");
    layout->addWidget(hidden);
    hidden->hide();
    // Six buttons take 650 in one row: the last two stand at its right end.
    area.resize(700, layout->heightForWidth(700));
    layout->setGeometry(area.rect());
    EXPECT_EQ(layout->rows(), 1);
    EXPECT_EQ(buttons[3]->x(), 330);
    EXPECT_EQ(buttons[4]->x(), 490);
    EXPECT_EQ(buttons[5]->geometry().right(), 699);
    // 540: the first four fit (430), and the two after the stretch wrap as one, to the left.
    area.resize(540, layout->heightForWidth(540));
    layout->setGeometry(area.rect());
    EXPECT_EQ(layout->rows(), 2);
    EXPECT_EQ(buttons[4]->x(), 0);
    EXPECT_EQ(buttons[5]->x(), 110);
    EXPECT_GT(buttons[4]->y(), buttons[3]->y());
    expectInsideAndApart(area, buttons);
    // 150: one button a row, the hidden one taking none.
    area.resize(150, layout->heightForWidth(150));
    layout->setGeometry(area.rect());
    EXPECT_EQ(layout->rows(), 6);
    expectInsideAndApart(area, buttons);
    EXPECT_EQ(layout->minimumSize().width(), 100);
}

} // namespace
