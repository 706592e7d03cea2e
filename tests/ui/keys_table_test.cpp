// The README's keys table is the windows' action tables: a key written in one place only fails.

#include <QAction>
#include <QFile>

#include <map>
#include <set>
#include <string>

#include "support/chooser_fixture.h"
#include "ui/library/compare_view.h"
#include "ui/library/replace_stories.h"
#include "ui/library/story_library.h"

using namespace yarnloom;
using yarnloom::testing::ChooserTest;

namespace {

using KeysByWindow = std::map<std::string, std::set<std::string>>;

// The rows of the README's "| Window | Key | Does |" table; a key cell may name several keys
// ("Ctrl+PgUp, Ctrl+PgDown"). Keys a list handles itself ("Return in the file list") are the
// lists' own, not actions.
KeysByWindow readmeKeys() {
    QFile readme(QStringLiteral(YARNLOOM_SOURCE_DIR "/README.md"));
    EXPECT_TRUE(readme.open(QIODevice::ReadOnly));
    KeysByWindow keys;
    std::set<std::string> everyWindow;
    bool inTable = false;
    for (const QString& line : QString::fromUtf8(readme.readAll()).split('\n')) {
        if (line.startsWith(QStringLiteral("| Window | Key | Does |"))) {
            inTable = true;
            continue;
        }
        if (!inTable || line.startsWith(QStringLiteral("|---"))) {
            continue;
        }
        if (!line.startsWith('|')) {
            break;
        }
        const QStringList cells = line.split('|');
        const std::string window = cells.at(1).trimmed().toStdString();
        // A key of every window is in each window's table.
        if (window == "every window") {
            everyWindow.insert(
                cells.at(2).trimmed().split(QStringLiteral(", ")).front().toStdString());
            continue;
        }
        const QString keyCell = cells.at(2).trimmed();
        if (keyCell.contains(QStringLiteral(" in the "))) {
            continue;
        }
        for (const QString& key : keyCell.split(QStringLiteral(", "))) {
            keys[window].insert(key.trimmed().toStdString());
        }
    }
    for (auto& [window, its] : keys) {
        its.insert(everyWindow.begin(), everyWindow.end());
    }
    return keys;
}

// The KEYS section of the manual page, window by window (its ".SS" headings, "Main window" as
// "main" and "Chooser" as "chooser", as the README names them): each ".B" or ".BR" line's keys.
// Keys a list handles itself are the lists' own, as in the README.
KeysByWindow manualKeys() {
    QFile page(QStringLiteral(YARNLOOM_SOURCE_DIR "/packaging/yarnloom.1.in"));
    EXPECT_TRUE(page.open(QIODevice::ReadOnly));
    KeysByWindow keys;
    std::set<std::string> everyWindow;
    std::string window;
    bool inKeys = false;
    for (const QString& line : QString::fromUtf8(page.readAll()).split('\n')) {
        if (line.startsWith(QStringLiteral(".SH "))) {
            inKeys = line == QStringLiteral(".SH KEYS");
            continue;
        }
        if (!inKeys) {
            continue;
        }
        if (line.startsWith(QStringLiteral(".SS "))) {
            window = line.mid(4).trimmed().toStdString();
            window = window == "Main window" ? "main" : window == "Chooser" ? "chooser" : window;
            keys[window];
        } else if (!window.empty() && (line.startsWith(QStringLiteral(".B ")) ||
                                       line.startsWith(QStringLiteral(".BR ")))) {
            const QString cell = line.section(' ', 1);
            if (cell.contains(QStringLiteral(" in the "))) {
                continue;
            }
            // .BR Ctrl+PgUp ", " Ctrl+PgDown
            const QStringList cellKeys = cell.split(QStringLiteral("\", \""));
            // A key of every window is in each window's table, by its first key.
            if (window == "Every window") {
                everyWindow.insert(QString(cellKeys.front()).remove('"').trimmed().toStdString());
                continue;
            }
            for (QString key : cellKeys) {
                keys[window].insert(key.remove('"').trimmed().toStdString());
            }
        }
    }
    keys.erase("Every window");
    for (auto& [window, its] : keys) {
        its.insert(everyWindow.begin(), everyWindow.end());
    }
    return keys;
}

// Each action's first key, as the README and the controls' descriptions name it.
std::set<std::string> actionKeys(const QWidget& window) {
    std::set<std::string> keys;
    for (const QAction* action : window.actions()) {
        if (!action->shortcuts().isEmpty()) {
            keys.insert(
                action->shortcuts().front().toString(QKeySequence::NativeText).toStdString());
        }
    }
    return keys;
}

} // namespace

TEST_F(ChooserTest, TheReadmesKeysTableIsTheActionsTableOfEachWindow) {
    const KeysByWindow readme = readmeKeys();
    ASSERT_TRUE(readme.count("main") && readme.count("chooser"));
    frmMain& w = openMain();
    EXPECT_EQ(readme.at("main"), actionKeys(w));
    frmFile& dialog = openInOpenMode();
    EXPECT_EQ(readme.at("chooser"), actionKeys(dialog));

    ASSERT_TRUE(readme.count("Story Library") && readme.count("Compare Copies"));
    StoryLibrary library(messages);
    EXPECT_EQ(readme.at("Story Library"), actionKeys(library));
    const ReplaceStories replace(library);
    EXPECT_EQ(readme.at("Replace in Stories"), actionKeys(replace));
    const std::string story = YARNLOOM_SOURCE_DIR "/examples/GMSOOFMNLost Ball.txt";
    const CompareView compare({{"one", story}, {"two", story}});
    EXPECT_EQ(readme.at("Compare Copies"), actionKeys(compare));
}

// The manual page's KEYS section lists every window's keys as the README does, each window's
// from its actions table.
TEST_F(ChooserTest, TheManualPagesKeysAreTheActionsTableOfEachWindow) {
    const KeysByWindow manual = manualKeys();
    const KeysByWindow readme = readmeKeys();
    for (const auto& [window, keys] : readme) {
        SCOPED_TRACE(window);
        ASSERT_TRUE(manual.count(window));
        EXPECT_EQ(manual.at(window), keys);
    }
    EXPECT_EQ(manual.size(), readme.size());
    frmMain& w = openMain();
    EXPECT_EQ(manual.at("main"), actionKeys(w));
    frmFile& dialog = openInOpenMode();
    EXPECT_EQ(manual.at("chooser"), actionKeys(dialog));
    StoryLibrary library(messages);
    EXPECT_EQ(manual.at("Story Library"), actionKeys(library));
}
