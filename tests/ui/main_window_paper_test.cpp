// The story in the editor on paper: Export PDF from the window holds every line in order, typed
// text included, and the quiet line under the boxes counts the words as they are typed.

#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <string_view>

#include "story/open_story_file.h"
#include "support/main_window_fixture.h"
#include "support/run_program.h"
#include "ui/main/story_paper.h"

using namespace yarnloom;
using yarnloom::testing::MainWindowTest;

namespace {

const std::string Example = std::string(YARNLOOM_SOURCE_DIR) + "/examples/GMSOOFMNLost Ball.txt";

std::string pdfText(const std::string& pdf) {
    yarnloom::testing::TempFolder folder;
    const yarnloom::testing::ProgramRun run =
        yarnloom::testing::runProgram(folder.path(), "pdftotext", {"-raw", pdf, "-"});
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

struct MainWindowPaperTest : MainWindowTest {
    frmMain& openExample() {
        frmMain& w = open();
        const OpenedStory opened = OpenStoryFile(Example);
        document.open(opened, Example);
        document.LoadStory();
        return w;
    }
    QLineEdit* box(const char* name) const { return window->findChild<QLineEdit*>(name); }
    QString words() const { return window->findChild<QLabel*>("lblWords")->text(); }
};

} // namespace

TEST_F(MainWindowPaperTest, ExportPdfHoldsEveryLineInOrderAsTheBoxesStand) {
    openExample();
    // Typed, not committed: the sheet shows the boxes as they stand, and the ticked folders.
    type(box("txtAnswer_2"), "Just take a drop and play on.");
    yarnloom::testing::TempFolder folder;
    const std::string pdf = folder.folder() + "Lost Ball.pdf";
    ASSERT_TRUE(exportStoryPdfTo(window.get(), QString::fromStdString(pdf), document, messages));
    const std::string text = pdfText(pdf);
    std::size_t from = 0;
    for (const std::string_view expected :
         {"Lost Ball", "by Yarnloom Crew", "Golf story.", "Part 1",
          "I think my ball went into the trees.", "I saw it land near the big oak. \u2014 moves on",
          "Just take a drop and play on. \u2014 on hold", "Part 2",
          "Found it! But it is sitting behind a root.", "Part 3", "Part 4",
          "Par saved after all that!", "I would have made birdie. \u2014 on hold",
          "File: GMSOOFMNLost Ball.txt", "Theme folders: Standard"}) {
        const std::size_t at = text.find(expected, from);
        ASSERT_NE(at, std::string::npos) << "not in order: " << expected << "\n" << text;
        from = at + expected.size();
    }
    EXPECT_TRUE(messages.boxes.empty());
    // A folder that does not exist: the box says so and nothing is written.
    EXPECT_FALSE(exportStoryPdfTo(
        window.get(), QString::fromStdString(folder.folder() + "none/x.pdf"), document, messages));
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes.back().caption, "Yarnloom");
}

TEST_F(MainWindowPaperTest, TheWordsOfTheLineThePartAndTheStoryFollowTheTyping) {
    openExample();
    // Part 1: 8 + 8 + 7 words; the story 106.
    const struct {
        const char* box;
        const char* text;
        const char* shown;
    } steps[] = {
        {"txtStatement", nullptr, "Words: line 8, part 23, story 106"},
        {"txtAnswer_1", nullptr, "Words: line 8, part 23, story 106"},
        {"txtAnswer_1", "I saw it.", "Words: line 3, part 18, story 101"},
        {"txtAnswer_3", "Don't look--it's a well-known 18-hole trap!",
         "Words: line 7, part 25, story 108"},
        {"txtStoryTitle", nullptr, "Words: part 25, story 108"},
    };
    for (const auto& step : steps) {
        QLineEdit* target = box(step.box);
        target->setFocus(Qt::TabFocusReason);
        if (step.text != nullptr) {
            target->setText(QString::fromUtf8(step.text));
        }
        EXPECT_EQ(words().toStdString(), step.shown) << step.box;
    }
}

// Counted line by line as the lines change: a line typed in another part, the part shown again,
// and a story opened over it each count what the story holds then.
TEST_F(MainWindowPaperTest, TheWordsFollowThePartOnShowAndAStoryOpenedOver) {
    openExample();
    box("txtStatement")->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(words().toStdString(), "Words: line 8, part 23, story 106");
    document.bringPart(2);
    // Part 2: its statement of 9 words, and three responses of 7.
    ASSERT_EQ(words().toStdString(), "Words: line 9, part 30, story 106");
    box("txtStatement")->setText(QStringLiteral("Fore!"));
    EXPECT_EQ(words().toStdString(), "Words: line 1, part 22, story 98");
    document.bringPart(1);
    EXPECT_EQ(words().toStdString(), "Words: line 8, part 23, story 98");
    document.open(OpenStoryFile(Example), Example);
    document.LoadStory();
    EXPECT_EQ(words().toStdString(), "Words: line 8, part 23, story 106");
}
