// Long story lines: the boxes hold what a story file's line may carry (the reader's 1 MiB bound,
// less an author line's lead-in), so a pasted or opened text is never cut and is saved whole; a
// story with a longer text is refused at the open, as a line over the bound is.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

#include "story/open_story_file.h"
#include "story/story_text.h"
#include "support/chooser_fixture.h"
#include "support/controls.h"

using namespace yarnloom;
using yarnloom::testing::ChooserTest;
using yarnloom::testing::click;
using yarnloom::testing::clickCancel;
using yarnloom::testing::control;
using yarnloom::testing::errorBox;

namespace {

const QStringList StoryBoxes{"txtStoryTitle", "txtAuthorName", "txtStatement", "txtAnswer(1)",
                             "txtAnswer(2)",  "txtAnswer(3)",  "txtAnswer(4)", "txtAnswer(5)"};

// Far over the 32,767 characters a line edit holds unless told otherwise.
constexpr int Long = 100'000;

void paste(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    QApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

// A story of four parts whose texts are letter (part) repeated count times.
std::string longStory(int count) {
    std::string bytes = " Long Lines\r\n - " + std::string(count, 'a') + "\r\n\r\n";
    for (char part = '1'; part <= '4'; ++part) {
        bytes += std::string(count, part) + "\r\n " + std::string(count, 'r') + "\r\n " +
                 std::string(count, 'w') + "\r\n\r\n";
    }
    return bytes + "*** Made with Kesmor's Yarnloom ***\r\n";
}

struct LongLinesTest : ChooserTest {
    void openStory(const std::string& name) {
        openInOpenMode();
        openFolderLine("Standard");
        selectFile(QString::fromStdString(name));
        clickTick();
    }
};

} // namespace

TEST_F(LongLinesTest, EveryStoryBoxHoldsALineOfTheReadersBound) {
    frmMain& w = openMain();
    for (const QString& name : StoryBoxes) {
        EXPECT_EQ(control<QLineEdit>(w, name)->maxLength(), static_cast<int>(MaxFieldChars))
            << name.toStdString();
    }
    EXPECT_EQ(MaxFieldChars, MaxLineBytes - 3);
}

TEST_F(LongLinesTest, APastedLongTextIsKeptAndSavedWhole) {
    frmMain& w = openMain();
    control<QLineEdit>(w, "txtDirectory")->setText(gamePath());
    control<QLineEdit>(w, "txtStoryTitle")->setText("Pasted");
    const QString text(Long, QLatin1Char('p'));
    for (int part = 1; part <= 4; ++part) {
        paste(control<QLineEdit>(w, "txtStatement"), text);
        paste(control<QLineEdit>(w, "txtAnswer", 1), text);
        paste(control<QLineEdit>(w, "txtAnswer", 2), "No.");
        EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text().size(), Long);
        click(w, "lblChange", 2);
    }
    click(w, "cmdSave");
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].caption, "Success");
    const OpenedStory back =
        OpenStoryFile(gamePath().toStdString() + "/Themes/Standard/xxxxxxxxPasted.txt");
    for (int part = 1; part <= 4; ++part) {
        EXPECT_EQ(back.story.StoryLines(part, 1), std::string(Long, 'p'));
        EXPECT_EQ(back.story.StoryLines(part, 2), std::string(Long, 'p'));
    }
}

// Opened, shown in the boxes and saved again over itself, the story keeps every byte.
TEST_F(LongLinesTest, AnOpenedStoryWithLongLinesIsShownAndSavedAgainWhole) {
    const std::string name = "GMSOOFMNLong Lines.txt";
    const std::string bytes = longStory(Long);
    const std::string path = gamePath().toStdString() + "/Themes/Standard/" + name;
    writeBytes(path, bytes);
    frmMain& w = openMain();
    openStory(name);
    ASSERT_TRUE(messages.boxes.empty());
    EXPECT_EQ(control<QLineEdit>(w, "txtAuthorName")->text().size(), Long);
    EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text(), QString(Long, QLatin1Char('1')));
    EXPECT_EQ(control<QLineEdit>(w, "txtAnswer", 2)->text(), QString(Long, QLatin1Char('w')));
    processDeletes();
    for (int part = 1; part <= 4; ++part) {
        click(w, "lblChange", 2); // every part shown, and committed from its boxes
    }
    click(w, "cmdSave");
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].caption, "Success");
    EXPECT_EQ(readBytes(path), bytes);
}

TEST_F(LongLinesTest, AStoryWithATextLongerThanABoxHoldsIsRefusedAtTheOpen) {
    const std::string name = "GMSOOFMNToo Long.txt";
    std::string bytes = longStory(1);
    bytes.replace(bytes.find("\r\n1\r\n") + 2, 1, std::string(MaxFieldChars + 1, '1'));
    writeBytes(gamePath().toStdString() + "/Themes/Standard/" + name, bytes);
    frmMain& w = openMain();
    setLine(1, 1, "mine");
    document.LoadStory();
    openStory(name);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0], errorBox("Error loading story. Possible invalid story file"));
    EXPECT_EQ(document.StoryLines()(1, 1), "mine");
    clickCancel(*chooser);
    EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text(), "mine");
}

// A box filled to its bound: kept as a draft, restored at the next start and saved, every
// character stays.
TEST_F(LongLinesTest, ABoxFullToItsBoundIsKeptRestoredAndSavedWhole) {
    const QString full(static_cast<qsizetype>(MaxFieldChars), QLatin1Char('f'));
    openMain();
    for (int part = 1; part <= 4; ++part) {
        setLine(part, 1, "S");
        setLine(part, 2, "C");
        setLine(part, 3, "W");
    }
    document.LoadStory(); // into the boxes of part 1
    // As a paste leaves it, and one more key typed: an edit of the writer's.
    QLineEdit* statement = control<QLineEdit>(*window, "txtStatement");
    statement->setFocus();
    statement->setText(full.chopped(1));
    statement->end(false);
    QTest::keyClick(statement, Qt::Key_F);
    window->close(); // keeps the draft
    window.reset();
    frmMain& w = openMain(); // Yes to the restore question
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
    ASSERT_EQ(messages.boxes.size(), 1u) << ::testing::PrintToString(messages.boxes);
    // Compared as a whole, not printed: a million characters would drown the failure.
    EXPECT_TRUE(control<QLineEdit>(w, "txtStatement")->text() == full)
        << control<QLineEdit>(w, "txtStatement")->text().size() << " characters";
    control<QLineEdit>(w, "txtDirectory")->setText(gamePath());
    control<QLineEdit>(w, "txtStoryTitle")->setText("Full");
    click(w, "cmdSave");
    ASSERT_EQ(messages.boxes.size(), 3u) << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(messages.boxes[2].caption, "Success");
    const OpenedStory back =
        OpenStoryFile(gamePath().toStdString() + "/Themes/Standard/xxxxxxxxFull.txt");
    EXPECT_TRUE(back.story.StoryLines(1, 1) == full.toStdString())
        << back.story.StoryLines(1, 1).size() << " bytes";
}
