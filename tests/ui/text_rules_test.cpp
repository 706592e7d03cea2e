// What the title, author and story boxes accept: a pasted line break becomes a space, and a
// character Windows-1252 cannot hold is not inserted, with a beep; the folder box takes anything.

#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>

#include "platform/widgets/story_text_validator.h"
#include "story/open_story_file.h"
#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "support/qt_input.h"

using namespace yarnloom;
using yarnloom::testing::click;
using yarnloom::testing::control;
using yarnloom::testing::MainWindowTest;

namespace {

// Object names as the control lookup takes them, an indexed control with its number in brackets.
// The refusal count below is worked out from this list's size, so a box added here is counted too.
const QStringList StoryBoxes{"txtStoryTitle", "txtAuthorName", "txtStatement", "txtAnswer(1)",
                             "txtAnswer(2)",  "txtAnswer(3)",  "txtAnswer(4)", "txtAnswer(5)"};

// Goes through the clipboard and the paste key, so the box handles the text as it would a user's
// paste. Focus is given with the mouse reason because a line edit selects all its text on tab
// focus, and the paste would then replace the text instead of landing at the cursor.
void paste(QLineEdit* box, const QString& text) {
    box->setFocus(Qt::MouseFocusReason);
    QApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

// Typing, one key per character, as a keyboard layout or an input method sends it.
void typeKeys(QLineEdit* box, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character above U+FFFF is two code units in a QString; both go in one key event, since
        // half a pair is no character. The step at the end of the loop then skips the second half.
        const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, length));
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text.mid(i, length));
        QApplication::sendEvent(box, &release);
        i += length - 1;
    }
}

// Counts refusals through a spy that exists only after openWatched, so a test calls that first,
// and once: the destructor deletes just the spy last stored.
struct TextRulesTest : MainWindowTest {
    QSignalSpy* refused = nullptr;

    frmMain& openWatched() {
        frmMain& w = open();
        auto* rules = w.findChild<StoryTextValidator*>("storyTextRules");
        // EXPECT, not ASSERT, because a fatal assertion returns without a value and this function
        // returns a reference.
        EXPECT_NE(rules, nullptr);
        refused = new QSignalSpy(rules, &StoryTextValidator::characterRefused);
        return w;
    }
    ~TextRulesTest() override { delete refused; }
};

} // namespace

TEST_F(TextRulesTest, APastedLineBreakBecomesASpaceInEveryStoryBox) {
    frmMain& w = openWatched();
    for (const QString& name : StoryBoxes) {
        QLineEdit* box = control<QLineEdit>(w, name);
        box->setText("ab");
        box->setCursorPosition(1);
        paste(box, "one\r\ntwo\nthree\rfour");
        EXPECT_EQ(box->text(), "aone two three fourb") << name.toStdString();
        // The paste went in after the "a": 1 + 18 characters puts the cursor at 19. The \r\n pair
        // counts as one space, not two.
        EXPECT_EQ(box->cursorPosition(), 19) << name.toStdString();
    }
    EXPECT_EQ(refused->count(), 0);
}

TEST_F(TextRulesTest, ACharacterTheCodePageLacksIsNotInsertedAndBeeps) {
    frmMain& w = openWatched();
    const qsizetype controls = w.findChildren<QWidget*>().size();
    for (const QString& name : StoryBoxes) {
        QLineEdit* box = control<QLineEdit>(w, name);
        box->setFocus(Qt::MouseFocusReason);
        box->clear();
        typeKeys(box, QString::fromUtf8("Caf\u00e9 \u65e5\u20ac"));
        EXPECT_EQ(box->text(), QString::fromUtf8("Caf\u00e9 \u20ac")) << name.toStdString();
        // The snowman and the emoji are dropped while the characters around them stay, so both
        // spaces beside the gap survive.
        paste(box, QString::fromUtf8(" Zo\u00eb \u2603\U0001F600!"));
        EXPECT_EQ(box->text(), QString::fromUtf8("Caf\u00e9 \u20ac Zo\u00eb !"))
            << name.toStdString();
        EXPECT_EQ(box->cursorPosition(), box->text().size());
    }
    // Two for each box: one for the typed character, and one for the whole paste although it held
    // two refused characters. With eight boxes that makes 16.
    EXPECT_EQ(refused->count(), 2 * StoryBoxes.size());
    EXPECT_EQ(w.findChildren<QWidget*>().size(), controls) << "nothing is added to the window";
    EXPECT_TRUE(messages.boxes.empty());
}

// A folder path may hold any character the file system allows.
TEST_F(TextRulesTest, TheFolderBoxTakesAnything) {
    frmMain& w = openWatched();
    QLineEdit* folder = control<QLineEdit>(w, "txtDirectory");
    paste(folder, QString::fromUtf8("/home/\u65e5\u672c/SimGolf"));
    EXPECT_EQ(folder->text(), QString::fromUtf8("/home/\u65e5\u672c/SimGolf"));
    EXPECT_EQ(refused->count(), 0);
}

// Typed with a pasted break and saved, the story opens again exactly as it stands in the boxes.
TEST_F(TextRulesTest, AStoryWithAPastedBreakOpensAgainAsItWasTyped) {
    const std::string folder = makeThemes();
    frmMain& w = openWatched();
    control<QLineEdit>(w, "txtDirectory")->setText(QString::fromStdString(folder));
    // Paste inserts at the cursor, so any title already there has to go first.
    control<QLineEdit>(w, "txtStoryTitle")->clear();
    paste(control<QLineEdit>(w, "txtStoryTitle"), "Rainy\nDay");
    for (int part = 1; part <= 4; ++part) {
        paste(control<QLineEdit>(w, "txtStatement"), QString("Statement %1\r\nstill").arg(part));
        paste(control<QLineEdit>(w, "txtAnswer", 1), "Right\nanswer");
        paste(control<QLineEdit>(w, "txtAnswer", 2), "Wrong\ranswer");
        // Moves on to the next part, so that each round fills its own row of StoryLines.
        click(w, "lblChange", 2);
    }
    click(w, "cmdSave");
    // Fatal, since the next line reads the second entry.
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].caption, "Success");
    // The file name is eight x characters followed by the title, whose break is already a space.
    const OpenedStory back = OpenStoryFile(folder + "/Themes/Standard/xxxxxxxxRainy Day.txt");
    EXPECT_EQ(back.story.StoryTitle, "Rainy Day");
    for (int part = 1; part <= 4; ++part) {
        EXPECT_EQ(back.story.StoryLines(part, 1), "Statement " + std::to_string(part) + " still");
        EXPECT_EQ(back.story.StoryLines(part, 2), "Right answer");
        EXPECT_EQ(back.story.StoryLines(part, 3), "Wrong answer");
    }
    EXPECT_EQ(back.story.StoryLines, document.StoryLines());
}

// Pasted text that looks like the file's own structure or holds control characters is kept in its
// box as it was pasted, saved, and opens again as it stood.
TEST_F(TextRulesTest, HostilePastesAreSavedAndOpenAgainAsTheyStood) {
    const std::string folder = makeThemes();
    frmMain& w = openWatched();
    control<QLineEdit>(w, "txtDirectory")->setText(QString::fromStdString(folder));
    control<QLineEdit>(w, "txtStoryTitle")->setText("Hostile");
    // The zero character is added as a QChar because a C string would end there, and the "d"
    // stands apart because \x7fd would be read as a single escape.
    const QString texts[] = {
        QString::fromUtf8("*** Yarnloom ***"),
        QString("a") + QChar(0) + "b\tc\x01\x1a\x7f" + "d",
        QString::fromUtf8("\\r\\n \\x00 %s %n $(rm -rf /)"),
        QString::fromUtf8("Ends with a backslash \\"),
    };
    // The texts rotate through the boxes: part 3 takes texts 2, 3 and 0, part 4 takes 3, 0 and 1.
    // Over the four parts each text passes through the statement and both answers.
    for (int part = 1; part <= 4; ++part) {
        paste(control<QLineEdit>(w, "txtStatement"), texts[part - 1]);
        paste(control<QLineEdit>(w, "txtAnswer", 1), texts[part % 4]);
        paste(control<QLineEdit>(w, "txtAnswer", 2), texts[(part + 1) % 4]);
        click(w, "lblChange", 2);
    }
    click(w, "cmdSave");
    ASSERT_EQ(messages.boxes.size(), 2u) << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(messages.boxes[1].caption, "Success");
    const OpenedStory back = OpenStoryFile(folder + "/Themes/Standard/xxxxxxxxHostile.txt");
    EXPECT_EQ(back.story.StoryLines, document.StoryLines());
    for (int part = 1; part <= 4; ++part) {
        // Compared with the pasted text itself, because a character lost on pasting would be
        // missing from both the document and the file, and the comparison above would still pass.
        EXPECT_EQ(back.story.StoryLines(part, 1), texts[part - 1].toStdString()) << part;
    }
}
