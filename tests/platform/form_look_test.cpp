// The form's drawn widgets against the style sheets they were designed as: the sunken boxes and
// lists, and the rounded panel, must come out pixel for pixel as those sheets draw them, in every
// state a user sees. And the drop-down list that builds its popup late must end up exactly as a
// plain one.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "platform/widgets/drop_down_list.h"
#include "platform/widgets/file_list.h"
#include "platform/widgets/folder_list.h"
#include "platform/look/rounded_panel.h"
#include "platform/look/sunken_box_style.h"

using yarnloom::DropDownList;
using yarnloom::FileList;
using yarnloom::FolderList;
using yarnloom::RoundedPanel;
using yarnloom::styleSunkenBox;
using yarnloom::SunkenBoxColours;

namespace {

const QColor Lavender(0xC0, 0xC0, 0xFF);
const QColor Purple(0xC0, 0x00, 0xC0);

const char* const PlainBoxSheet = R"(QLineEdit {
    border: 2px inset #A0A0A0;
    padding: 0px 1px;
    font-size: 9.75pt;
    background-color: #C0C0FF;
    color: palette(window-text);
})";

const char* const StoryBoxSheet = R"(QLineEdit {
    border: 2px inset #A0A0A0;
    padding: 0px 1px;
    font-size: 9.75pt;
    background-color: #C000C0;
    color: #FFFFFF;
    selection-background-color: #FFFFFF;
    selection-color: #C000C0;
})";

const char* const ListSheet = R"(QComboBox {
  background-color: #C0C0FF;
  color: palette(window-text);
  border: 2px inset #A0A0A0;
  padding: 0px 2px;
  font-size: 8.25pt;
}
QComboBox:focus {
  border: 2px solid palette(highlight);
})";

const char* const FocusFrameSheet = R"(#list:focus {
  border: 2px solid palette(highlight);
})";

const char* const PanelSheet = R"(background-color: #FFFFC0;
border: 1px solid #000000;
border-radius: 9px;)";

// A window as the form's: its font, and text colours that stay while it is disabled.
std::unique_ptr<QWidget> formWindow(Qt::LayoutDirection direction = Qt::LeftToRight) {
    auto window = std::make_unique<QWidget>();
    window->resize(320, 120);
    window->setLayoutDirection(direction);
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPointSizeF(9.75);
    window->setFont(font);
    QPalette colours = window->palette();
    const QColor text = colours.color(QPalette::Active, QPalette::WindowText);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colours.setColor(QPalette::Disabled, role, text);
    }
    window->setPalette(colours);
    return window;
}

QColor windowText(const QWidget& window) {
    return window.palette().color(QPalette::Active, QPalette::WindowText);
}

void setPointSize(QWidget& widget, qreal size) {
    QFont font = widget.font();
    font.setPointSizeF(size);
    widget.setFont(font);
}

// What the user sees of widget in the state prepare puts it in, its window the active one.
QImage seen(QWidget& window, QWidget& widget, const std::function<void(QWidget&)>& prepare) {
    window.show();
    window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    prepare(widget);
    QApplication::processEvents();
    QImage picture = widget.grab().toImage();
    window.hide();
    return picture;
}

int differingPixels(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) {
        return a.width() * a.height();
    }
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            count += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

struct State {
    const char* name;
    std::function<void(QWidget&)> prepare;
};

// Away from the widget: the focus on a neighbour, so no text cursor shows.
void unfocused(QWidget& widget) {
    widget.window()->findChild<QWidget*>(QStringLiteral("neighbour"))->setFocus();
}

void focusedAndSelected(QWidget& widget) {
    widget.setFocus();
    if (auto* box = qobject_cast<QLineEdit*>(&widget)) {
        box->selectAll();
    }
}

void disabled(QWidget& widget) {
    unfocused(widget);
    widget.window()->setEnabled(false);
}

const State States[] = {
    {"unfocused", unfocused},
    {"focused", focusedAndSelected},
    {"disabled", disabled},
};

struct Pair {
    std::unique_ptr<QWidget> designedWindow = formWindow();
    std::unique_ptr<QWidget> drawnWindow = formWindow();

    explicit Pair(Qt::LayoutDirection direction = Qt::LeftToRight)
        : designedWindow(formWindow(direction)), drawnWindow(formWindow(direction)) {
        for (QWidget* window : {designedWindow.get(), drawnWindow.get()}) {
            auto* neighbour = new QLineEdit(window);
            neighbour->setObjectName(QStringLiteral("neighbour"));
            neighbour->setGeometry(200, 90, 40, 20);
        }
    }

    void expectSame(QWidget& designed, QWidget& drawn, const char* what) {
        for (const State& state : States) {
            designedWindow->setEnabled(true);
            drawnWindow->setEnabled(true);
            const QImage expected = seen(*designedWindow, designed, state.prepare);
            const QImage actual = seen(*drawnWindow, drawn, state.prepare);
            EXPECT_EQ(differingPixels(expected, actual), 0) << what << ", " << state.name;
        }
        EXPECT_EQ(drawn.sizeHint(), designed.sizeHint()) << what;
        EXPECT_EQ(drawn.minimumSizeHint(), designed.minimumSizeHint()) << what;
    }
};

} // namespace

TEST(SunkenBoxStyleTest, TextBoxesLookAsTheirDesignInEveryState) {
    struct Case {
        const char* name;
        const char* sheet;
        bool story;
        const char* text;
        Qt::Alignment alignment;
        Qt::LayoutDirection direction;
    };
    const Case cases[] = {
        {"title", PlainBoxSheet, false, "Enter Name Here", Qt::AlignCenter, Qt::LeftToRight},
        {"folder", PlainBoxSheet, false, "C:\\Program Files\\SimGolf\\", Qt::AlignLeft,
         Qt::LeftToRight},
        {"empty", PlainBoxSheet, false, "", Qt::AlignLeft, Qt::LeftToRight},
        {"statement", StoryBoxSheet, true, "Nice shot, partner! Want a drink?", Qt::AlignLeft,
         Qt::LeftToRight},
        {"right to left", StoryBoxSheet, true, "Nice shot", Qt::AlignLeft, Qt::RightToLeft},
    };
    for (const Case& c : cases) {
        Pair pair(c.direction);
        auto* designed = new QLineEdit(pair.designedWindow.get());
        designed->setStyleSheet(c.sheet);
        auto* drawn = new QLineEdit(pair.drawnWindow.get());
        styleSunkenBox(*drawn, c.story ? SunkenBoxColours{Purple, Qt::white, Qt::white, Purple}
                                       : SunkenBoxColours{Lavender, windowText(*pair.drawnWindow)});
        for (QLineEdit* box : {designed, drawn}) {
            box->setGeometry(10, 10, 180, 22);
            box->setText(c.text);
            box->setAlignment(c.alignment);
        }
        pair.expectSame(*designed, *drawn, c.name);
    }
}

TEST(SunkenBoxStyleTest, ListsLookAsTheirDesignInEveryState) {
    const struct {
        const char* name;
        const char* item;
        Qt::LayoutDirection direction;
    } cases[] = {
        {"short item", "Comedy", Qt::LeftToRight},
        {"item wider than the list", "A very long item that does not fit at all", Qt::LeftToRight},
        {"right to left", "Comedy", Qt::RightToLeft},
    };
    for (const auto& c : cases) {
        Pair pair(c.direction);
        auto* designed = new QComboBox(pair.designedWindow.get());
        designed->setStyleSheet(ListSheet);
        auto* drawn = new DropDownList(pair.drawnWindow.get());
        setPointSize(*drawn, 8.25);
        styleSunkenBox(*drawn, {Lavender, windowText(*pair.drawnWindow)});
        for (QComboBox* list : std::initializer_list<QComboBox*>{designed, drawn}) {
            list->setGeometry(10, 10, 136, 23);
            list->addItems({"Don't Care", c.item});
            list->setCurrentIndex(1);
        }
        pair.expectSame(*designed, *drawn, c.name);
    }
}

TEST(RoundedPanelTest, LooksAsItsDesignAtAnySize) {
    // The form's size, others, and sizes too small for the corners, which become square.
    for (const QSize size :
         {QSize(286, 64), QSize(40, 30), QSize(18, 18), QSize(17, 40), QSize(100, 17)}) {
        Pair pair;
        auto* designed = new QFrame(pair.designedWindow.get());
        designed->setStyleSheet(PanelSheet);
        auto* drawn = new RoundedPanel(pair.drawnWindow.get());
        QPalette colours = drawn->palette();
        colours.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
        colours.setColor(QPalette::WindowText, Qt::black);
        drawn->setPalette(colours);
        // On a green window, so the anti-aliased corners show what they blend with.
        for (QWidget* window : {pair.designedWindow.get(), pair.drawnWindow.get()}) {
            window->setAutoFillBackground(true);
            QPalette green = window->palette();
            green.setColor(QPalette::Window, QColor(30, 140, 60));
            window->setPalette(green);
        }
        designed->setGeometry(3, 10, size.width(), size.height());
        drawn->setGeometry(3, 10, size.width(), size.height());
        for (const State& state : {States[0], States[2]}) {
            pair.designedWindow->setEnabled(true);
            pair.drawnWindow->setEnabled(true);
            const QImage expected = seen(*pair.designedWindow, *pair.designedWindow, state.prepare);
            const QImage actual = seen(*pair.drawnWindow, *pair.drawnWindow, state.prepare);
            EXPECT_EQ(differingPixels(expected, actual), 0)
                << size.width() << "x" << size.height() << ", " << state.name;
        }
    }
}

// The chooser's lists show the focus in their frame as the sheet above drew it, corners too,
// and look as a plain list while the focus is elsewhere.
TEST(FocusFrameTest, TheChoosersListsLookAsTheirDesignInEveryState) {
    const struct {
        const char* name;
        std::function<QAbstractItemView*(QWidget*)> make;
    } cases[] = {
        {"file list", [](QWidget* parent) { return new FileList(parent); }},
        {"folder list", [](QWidget* parent) { return new FolderList(parent); }},
    };
    for (const auto& c : cases) {
        Pair pair;
        // The chooser's window greys its text while disabled, as the system's does.
        for (QWidget* window : {pair.designedWindow.get(), pair.drawnWindow.get()}) {
            window->setPalette(QApplication::palette());
        }
        QAbstractItemView* designed = c.make(pair.designedWindow.get());
        designed->setObjectName(QStringLiteral("list"));
        designed->setStyleSheet(FocusFrameSheet);
        QAbstractItemView* drawn = c.make(pair.drawnWindow.get());
        for (QAbstractItemView* list : {designed, drawn}) {
            list->setGeometry(10, 10, 150, 70);
        }
        pair.expectSame(*designed, *drawn, c.name);
    }
}

namespace {

bool hasPopup(const QComboBox& list) {
    for (const QObject* child : list.children()) {
        if (child->isWidgetType() && static_cast<const QWidget*>(child)->isWindow()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Style and font changes made before the popup exists are handed on when it is needed: the list
// ends up as a plain one given the same changes.
TEST(DropDownListTest, EndsUpAsAPlainListGivenTheSameChanges) {
    const struct {
        const char* name;
        std::function<void(QComboBox&)> change;
    } cases[] = {
        {"font", [](QComboBox& list) { setPointSize(list, 14); }},
        {"style sheet", [](QComboBox& list) { list.setStyleSheet(ListSheet); }},
        {"style",
         [](QComboBox& list) {
             static const std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
             list.setStyle(windows.get());
         }},
        {"sunken style and font",
         [](QComboBox& list) {
             setPointSize(list, 8.25);
             styleSunkenBox(list, {Lavender, Qt::black});
         }},
    };
    for (const auto& c : cases) {
        QWidget window;
        QComboBox plain(&window);
        DropDownList late(&window);
        for (QComboBox* list : std::initializer_list<QComboBox*>{&plain, &late}) {
            list->addItems({"One", "Two", "A third and rather wider item"});
            c.change(*list);
        }
        EXPECT_FALSE(hasPopup(late)) << c.name << ": built before it was needed";
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        plain.showPopup();
        late.showPopup();
        EXPECT_EQ(late.view()->font(), plain.view()->font()) << c.name;
        EXPECT_EQ(late.view()->window()->font(), plain.view()->window()->font()) << c.name;
        EXPECT_EQ(late.itemDelegate()->metaObject()->className(),
                  plain.itemDelegate()->metaObject()->className())
            << c.name;
        EXPECT_EQ(late.view()->window()->size(), plain.view()->window()->size()) << c.name;
        plain.hidePopup();
        late.hidePopup();
    }
}

// Asked for its size before its popup is needed, the list answers as a plain one would.
TEST(DropDownListTest, SizesAsAPlainListBeforeItsPopupIsBuilt) {
    QComboBox plain;
    DropDownList late;
    for (QComboBox* list : std::initializer_list<QComboBox*>{&plain, &late}) {
        list->addItems({"One", "Two", "A third and rather wider item"});
        EXPECT_GT(list->sizeHint().width(), 0); // measured once with the first font
        setPointSize(*list, 16);
        list->setStyleSheet(ListSheet);
    }
    EXPECT_EQ(late.sizeHint(), plain.sizeHint());
    EXPECT_EQ(late.minimumSizeHint(), plain.minimumSizeHint());
}

// Once the popup exists (a screen reader may have asked for it), a change reaches it at once.
TEST(DropDownListTest, AChangeReachesAnExistingPopupAtOnce) {
    QWidget window;
    DropDownList list(&window);
    list.addItems({"One", "Two"});
    list.view(); // builds the popup, as a screen reader's query does
    ASSERT_TRUE(hasPopup(list));
    setPointSize(list, 15);
    EXPECT_EQ(list.view()->window()->font().pointSizeF(), 15);
}
