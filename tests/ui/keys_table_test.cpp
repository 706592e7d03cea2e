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
        const QString keyCell = cells.at(2).trimmed();
        if (keyCell.contains(QStringLiteral(" in the "))) {
            continue;
        }
        for (const QString& key : keyCell.split(QStringLiteral(", "))) {
            keys[window].insert(key.trimmed().toStdString());
        }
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
