// The windows under a dark desktop theme, set here as the application's palette (what Qt's GTK
// theme gives for Adwaita's dark variant): every control's text against its background, as the
// palette says it is drawn and as the pixels show it, in every state a user sees; in Compare
// Copies, the Coverage grid and Play Story each text as the pixels show it. And on the
// light palette the form keeps the system's own text colours, so nothing changes there.

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/look/readable_colours.h"
#include "support/chooser_fixture.h"
#include "support/library_fixture.h"
#include "ui/library/compare_view.h"
#include "ui/main/title_label.h"
#include "ui/play/play_window.h"

using namespace yarnloom;
using namespace yarnloom::testing;

namespace {

QPalette adwaitaDark() {
    QPalette dark;
    const auto set = [&](QPalette::ColorRole role, const QColor& colour) {
        dark.setColor(role, colour);
    };
    set(QPalette::Window, QColor(0x35, 0x35, 0x35));
    set(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEC));
    set(QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
    set(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    set(QPalette::Text, QColor(0xFF, 0xFF, 0xFF));
    set(QPalette::Button, QColor(0x35, 0x35, 0x35));
    set(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEC));
    set(QPalette::Highlight, QColor(0x15, 0x53, 0x9E));
    set(QPalette::HighlightedText, QColor(0xFF, 0xFF, 0xFF));
    set(QPalette::PlaceholderText, QColor(0x91, 0x91, 0x90));
    set(QPalette::Light, QColor(0x4A, 0x4A, 0x4A));
    set(QPalette::Midlight, QColor(0x40, 0x40, 0x40));
    set(QPalette::Mid, QColor(0x25, 0x25, 0x25));
    set(QPalette::Dark, QColor(0x1B, 0x1B, 0x1B));
    set(QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        dark.setColor(QPalette::Disabled, role, QColor(0x91, 0x91, 0x90));
    }
    return dark;
}

// One text of a control on its background, as the control draws it.
struct Pair {
    std::string control;
    const QWidget* widget;
    QPalette palette;
    QPalette::ColorRole text;
    QPalette::ColorRole background;
};

// The pairs the main window's controls draw their text with. The title and the footer are left
// out: their colours are the design's own cycle on every palette, each text the inverse of its
// back colour.
std::vector<Pair> mainWindowPairs(const QWidget& window) {
    std::vector<Pair> pairs;
    for (const QWidget* w : window.findChildren<QWidget*>()) {
        const std::string name = w->objectName().toStdString();
        if (qobject_cast<const TitleLabel*>(w) != nullptr) {
            continue;
        }
        if (const auto* label = qobject_cast<const QLabel*>(w); label && !label->text().isEmpty()) {
            EXPECT_TRUE(label->autoFillBackground()) << name << " has no fill of its own";
            pairs.push_back({name, w, w->palette(), QPalette::WindowText, QPalette::Window});
        } else if (qobject_cast<const QLineEdit*>(w) != nullptr) {
            pairs.push_back({name, w, w->palette(), QPalette::Text, QPalette::Base});
        } else if (const auto* list = qobject_cast<const QComboBox*>(w)) {
            pairs.push_back({name, w, w->palette(), QPalette::ButtonText, QPalette::Button});
            const QAbstractItemView* popup = list->view();
            pairs.push_back(
                {name + " popup", popup, popup->palette(), QPalette::Text, QPalette::Base});
            pairs.push_back({name + " popup selection", popup, popup->palette(),
                             QPalette::HighlightedText, QPalette::Highlight});
        } else if (qobject_cast<const QCheckBox*>(w) != nullptr) {
            pairs.push_back({name, w, w->palette(), QPalette::WindowText, QPalette::Window});
            pairs.push_back({name + " tick", w, w->palette(), QPalette::Text, QPalette::Base});
        }
    }
    return pairs;
}

std::vector<Pair> chooserPairs(frmFile& chooser) {
    std::vector<Pair> pairs;
    const QWidget* drive = chooser.Drive();
    pairs.push_back({"Drive", drive, drive->palette(), QPalette::ButtonText, QPalette::Button});
    const QAbstractItemView* popup = chooser.Drive()->view();
    pairs.push_back({"Drive popup", popup, popup->palette(), QPalette::Text, QPalette::Base});
    for (const QAbstractItemView* list :
         {static_cast<const QAbstractItemView*>(chooser.Directory()),
          static_cast<const QAbstractItemView*>(chooser.Filename())}) {
        const std::string name = list->objectName().toStdString();
        pairs.push_back({name, list, list->palette(), QPalette::Text, QPalette::Base});
        pairs.push_back({name + " selection", list, list->palette(), QPalette::HighlightedText,
                         QPalette::Highlight});
    }
    return pairs;
}

// Every pair reads in each of the groups (the window active, inactive, and for the main window
// disabled while the chooser is open); returns the lowest contrast found.
double expectReadable(const std::vector<Pair>& pairs,
                      std::initializer_list<QPalette::ColorGroup> groups) {
    double lowest = 21;
    for (const Pair& p : pairs) {
        for (const QPalette::ColorGroup group : groups) {
            const QColor text = p.palette.color(group, p.text);
            const QColor back = p.palette.color(group, p.background);
            const double contrast = contrastRatio(text, back);
            lowest = std::min(lowest, contrast);
            EXPECT_GE(contrast, TextContrast)
                << p.control << " in group " << group << ": " << text.name().toStdString() << " on "
                << back.name().toStdString();
        }
    }
    return lowest;
}

// Where a control draws its text, inside its border and beside a list's arrow or a tick's box.
QRect textArea(const QWidget* w) {
    if (const auto* list = qobject_cast<const QComboBox*>(w)) {
        QStyleOptionComboBox option;
        option.initFrom(list);
        option.editable = false;
        option.subControls = QStyle::SC_All;
        return list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                             QStyle::SC_ComboBoxEditField, list);
    }
    if (qobject_cast<const QCheckBox*>(w) != nullptr) {
        return QRect(1, 0, w->width() - 24, w->height());
    }
    return w->rect().adjusted(3, 3, -3, -3);
}

// The pixel of the control's text that stands out most from its background, as drawn now.
double bestPixelContrast(QWidget* w, const QColor& background) {
    const QImage image = w->grab().toImage();
    const QRect area = textArea(w) & image.rect();
    double best = 1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            best = std::max(best, contrastRatio(image.pixelColor(x, y), background));
        }
    }
    return best;
}

// What the pixels show: the text of each caption, box, list and tick reaches 4.5:1 against the
// control's background colour in the state the window is in.
void expectPixelsReadable(const QWidget& window, QPalette::ColorGroup group) {
    int measured = 0;
    for (QWidget* w : window.findChildren<QWidget*>()) {
        if (qobject_cast<TitleLabel*>(w) != nullptr || w->isWindow()) {
            continue;
        }
        const auto* label = qobject_cast<QLabel*>(w);
        QPalette::ColorRole background = QPalette::Base;
        if (label != nullptr && !label->text().isEmpty()) {
            background = QPalette::Window;
        } else if (qobject_cast<QComboBox*>(w) != nullptr) {
            background = QPalette::Button;
        } else if (qobject_cast<QCheckBox*>(w) != nullptr) {
            background = QPalette::Window;
        } else if (const auto* edit = qobject_cast<QLineEdit*>(w); edit == nullptr) {
            continue;
        } else if (edit->hasSelectedText()) {
            // Selected text (the title's start text at the start) is drawn on the selection.
            background = QPalette::Highlight;
        }
        const QColor back = w->palette().color(group, background);
        EXPECT_GE(bestPixelContrast(w, back), TextContrast)
            << w->objectName().toStdString() << " on " << back.name().toStdString();
        ++measured;
    }
    // 19 captions, the word counts, 9 boxes, 8 lists and 4 ticks.
    EXPECT_EQ(measured, 41);
}

struct DarkTheme : ChooserTest {
    const QPalette light = QApplication::palette();

    DarkTheme() { QApplication::setPalette(adwaitaDark()); }
    ~DarkTheme() override {
        delete chooser.data();
        window.reset();
        QApplication::setPalette(light);
    }

    static void report(const char* what, double lowest) {
        std::cout << what << ": lowest text contrast " << lowest << ":1\n";
    }
};

TEST_F(DarkTheme, EveryTextOfTheMainWindowReadsOnItsBackgroundInEveryState) {
    frmMain& w = openMain();
    // Text in each box, so every box has something to measure.
    for (QLineEdit* box : w.findChildren<QLineEdit*>()) {
        if (box->text().isEmpty()) {
            box->setText(QStringLiteral("Hole in one"));
        }
    }
    const std::vector<Pair> pairs = mainWindowPairs(w);
    EXPECT_EQ(pairs.size(), 20u + 9u + 8u * 3u + 4u * 2u);
    report("main window",
           expectReadable(pairs, {QPalette::Active, QPalette::Inactive, QPalette::Disabled}));
    expectPixelsReadable(w, QPalette::Active);

    // While the chooser has it disabled, the window's text still reads.
    frmFile& dialog = openInOpenMode();
    ASSERT_FALSE(w.isEnabled());
    expectPixelsReadable(w, QPalette::Disabled);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(DarkTheme, EveryTextOfTheChooserReadsOnItsBackground) {
    frmFile& dialog = openInOpenMode();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    openFolderLine(QStringLiteral("Standard"));
    const std::vector<Pair> pairs = chooserPairs(dialog);
    report("chooser", expectReadable(pairs, {QPalette::Active, QPalette::Inactive}));
    // The drive and the folder lines as the lists draw them.
    for (QWidget* list : {static_cast<QWidget*>(dialog.Drive()),
                          static_cast<QWidget*>(dialog.Directory()->viewport())}) {
        const QColor back = list->palette().color(
            QPalette::Active,
            qobject_cast<QComboBox*>(list) != nullptr ? QPalette::Button : QPalette::Base);
        EXPECT_GE(bestPixelContrast(list, back), TextContrast) << list->objectName().toStdString();
    }
}

// What the pixels of a text on its fill show: the colour most of the area has (the fill), and the
// pixel that stands out most from it (the text's core), as their contrast. An area without text
// gives 1.
double drawnTextContrast(const QImage& image, const QRect& area) {
    std::unordered_map<QRgb, int> counts;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    if (counts.empty()) {
        return 1;
    }
    const QRgb fill =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    double best = 1;
    for (const auto& [pixel, count] : counts) {
        best = std::max(best, contrastRatio(QColor(pixel), QColor(fill)));
    }
    return best;
}

// Every cell of the view that holds text, as drawn: returns the lowest contrast; each must read.
double expectCellsReadable(QAbstractItemView* view, const char* what) {
    const QImage image = view->viewport()->grab().toImage();
    const QAbstractItemModel* model = view->model();
    double lowest = 21;
    int measured = 0;
    for (int r = 0; r < model->rowCount(); ++r) {
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QRect cell = view->visualRect(index).adjusted(1, 1, -1, -1);
            if (index.data().toString().trimmed().isEmpty() ||
                !view->viewport()->rect().contains(cell)) {
                continue;
            }
            const double contrast = drawnTextContrast(image, cell);
            lowest = std::min(lowest, contrast);
            EXPECT_GE(contrast, TextContrast) << what << " cell " << r << "," << c << ": "
                                              << index.data().toString().toStdString();
            ++measured;
        }
    }
    EXPECT_GT(measured, 0) << what;
    return lowest;
}

// The library's two windows of tables and Play Story, on the dark palette: each text as the pixels
// show it, the marked cells (a line that differs, a combination with no story) and Play Story's
// line on its own lilac among them.
struct DarkLibrary : FixtureLibraryTest {
    static QPalette lightPalette() {
        static const QPalette light = QApplication::palette();
        return light;
    }
    static void SetUpTestSuite() {
        lightPalette();
        QApplication::setPalette(adwaitaDark());
    }
    static void TearDownTestSuite() { QApplication::setPalette(lightPalette()); }

    static CompareView* compareView() {
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<CompareView*>(each); found && found->isVisible()) {
                return found;
            }
        }
        return nullptr;
    }
    void select(const QString& file) { selectStory(*library, file); }
};

TEST_F(DarkLibrary, CompareCopiesReadsWithItsDifferingLinesMarked) {
    select(QStringLiteral("GMSOOFMNLost Ball.txt"));
    library->findChild<QPushButton*>("cmdCompare")->click();
    CompareView* view = compareView();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view));
    auto* lines = view->findChild<QTableWidget*>("tblLines");
    view->resize(900, lines->rowHeight(0) * 40);
    QApplication::processEvents();
    ASSERT_GT(view->differingLines(), 0);
    const QTableWidgetItem* marked = lines->item(1, 0); // the authors differ
    ASSERT_EQ(marked->data(Qt::AccessibleDescriptionRole).toString(), "differs");
    EXPECT_GE(contrastRatio(marked->foreground().color(), marked->background().color()),
              TextContrast);
    DarkTheme::report("compare copies", expectCellsReadable(lines, "compare"));
    view->close();
}

TEST_F(DarkLibrary, TheCoverageGridReadsWithItsEmptyCellsMarked) {
    auto* tabs = library->findChild<QTabWidget*>("tabs");
    tabs->setCurrentIndex(1);
    library->resize(1400, 900);
    QApplication::processEvents();
    auto* grid = library->findChild<QTableWidget*>("tblCoverage");
    const QTableWidgetItem* empty = grid->item(0, 0);
    ASSERT_EQ(empty->text(), "0");
    EXPECT_GE(contrastRatio(empty->foreground().color(), empty->background().color()),
              TextContrast);
    DarkTheme::report("coverage", expectCellsReadable(grid, "coverage"));
}

TEST_F(DarkLibrary, PlayStorysTextReadsOnItsFills) {
    PlayWindow play(7);
    Draft draft;
    draft.title = "Fog on the Fairway";
    draft.choices = StartChoices();
    for (int line = 1; line <= LinesPerPart; ++line) {
        draft.grid(1, line) = "Hole in one " + std::to_string(line);
        draft.boxes[static_cast<std::size_t>(line - 1)] = draft.grid(1, line);
    }
    draft.part = 1;
    play.play(draft, 1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&play));
    // The whole window as the screen shows it: a caption inside the tabs stands on their pane.
    const QImage shown = play.grab().toImage();
    double lowest = 21;
    int measured = 0;
    for (QWidget* w : play.findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(w);
        const auto* button = qobject_cast<QPushButton*>(w);
        const QString text = label ? label->text() : button ? button->text() : QString();
        if (!w->isVisible() || text.isEmpty()) {
            continue;
        }
        // Inside a button's border, which the window's lilac tints.
        const double contrast = drawnTextContrast(
            shown, QRect(w->mapTo(&play, QPoint()), w->size()).adjusted(3, 3, -3, -3));
        lowest = std::min(lowest, contrast);
        EXPECT_GE(contrast, TextContrast)
            << w->objectName().toStdString() << ": " << text.toStdString();
        ++measured;
    }
    // The characters, the part, the statement, five keys and their responses.
    EXPECT_GE(measured, 13);
    const QLabel* characters = play.findChild<QLabel*>("lblCharacters");
    EXPECT_GE(contrastRatio(characters->palette().color(QPalette::WindowText),
                            play.palette().color(QPalette::Window)),
              TextContrast);
    DarkTheme::report("play story", lowest);
    play.close();
}

// The rule changes nothing where the system's text reads: on the light palette the captions and
// ticks take no text colour of their own, the plain boxes and lists keep the window's and the
// story boxes their white.
TEST_F(ChooserTest, OnALightPaletteTheFormKeepsTheSystemsTextColours) {
    frmMain& w = openMain();
    const QPalette system = QApplication::palette();
    int compared = 0;
    for (const Pair& p : mainWindowPairs(w)) {
        if (p.widget->window() != &w) {
            continue; // a list's popup
        }
        const bool box = qobject_cast<const QLineEdit*>(p.widget) != nullptr ||
                         qobject_cast<const QComboBox*>(p.widget) != nullptr;
        const bool story = p.control == "txtStatement" || p.control.starts_with("txtAnswer");
        for (const QPalette::ColorGroup group :
             {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            SCOPED_TRACE(p.control + " in group " + std::to_string(group));
            const QColor expected = story ? QColor(Qt::white)
                                    : box ? system.color(QPalette::Active, QPalette::WindowText)
                                          : w.palette().color(group, p.text);
            EXPECT_EQ(p.palette.color(group, p.text).name().toStdString(),
                      expected.name().toStdString());
            if (!box) {
                EXPECT_FALSE(p.palette.isBrushSet(group, p.text));
            }
        }
        ++compared;
    }
    EXPECT_EQ(compared, 20 + 9 + 8 + 4 * 2);
}

} // namespace
