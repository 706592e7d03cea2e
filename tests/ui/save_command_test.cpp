/*
 * Drives the main window's Save command from a filled-in editor and checks the message boxes it
 * shows, the bytes on disk and what the document and settings hold afterwards. Together the tests
 * fix the order of a save: the part on show goes into the grid, the story is checked for
 * completeness, the folder is stored in dir.dat, the file name is made, the ticks and the name's
 * length are checked, the question is asked, and the ticked folders are written in turn. A stop at
 * one step leaves the earlier steps' effects in place, and several tests check just that. The
 * message recorder answers in the user's place, from a queue where a test sets one.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>

#include "story/open_story_file.h"
#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "support/worked_example.h"

#if defined(__unix__)
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace yarnloom;
using yarnloom::testing::attributeList;
using yarnloom::testing::click;
using yarnloom::testing::control;
using yarnloom::testing::MainWindowTest;

namespace {

const std::string IncompleteText = "Your story lines are incomplete. You need to have at least 4 "
                                   "statements, with at least 2 correct responses";
// The lines of a message are parted by a lone \r. Where the reason for a failure is known, it
// follows this text after one more \r.
const std::string FailureText = "There was an error when writing the file.\rPlease check the "
                                "directory and your story for any errors and try again";
const std::string NoFolderText = "No theme folder is ticked. Please tick at least one of the "
                                 "'Save To' boxes and try again";

// The expected bytes come from a stored file and not from the program's own writer, so a change in
// the written format shows up as a difference.
const std::string RainyDayFile = yarnloom::testing::fixtureBytes("rainy_day_chat.txt");

struct SaveCommandTest : MainWindowTest {
    std::string folder;

    // The theme folders exist before a window is opened. The path has no separator at its end;
    // Save adds it, so the tests expect folder + Sep in dir.dat and in the question.
    SaveCommandTest() { folder = makeThemes(); }

    // The worked example: typed into the boxes, on part 1 (part 2 and 4 loaded, part 3 typed).
    frmMain& openWithRainyDay() {
        frmMain& w = open();
        const Story story = yarnloom::testing::rainyDayChat();
        setGrid(story.StoryLines);
        setLine(1, 1, ""); // still only in its box
        document.LoadStory();
        // The first statement is put into its box after the story is loaded with that cell empty.
        // The saved file can match the worked example only if Save first takes the box's text into
        // the grid.
        control<QLineEdit>(w, "txtStatement")
            ->setText(QString::fromStdString(story.StoryLines(1, 1)));
        control<QLineEdit>(w, "txtStoryTitle")->setText("Rainy Day Chat");
        control<QLineEdit>(w, "txtAuthorName")->setText("Course Crew");
        control<QLineEdit>(w, "txtDirectory")->setText(QString::fromStdString(folder));
        // Golf, Male, Single, Outgoing, Character 1 Older, Female, Married, Nice.
        const int positions[8] = {3, 0, 1, 0, 0, 1, 0, 6};
        // The lists are numbered from 1 and the positions array from 0. These choices give the
        // eight letters at the front of RainyName.
        for (int n = 1; n <= 8; ++n) {
            attributeList(w, n)->setCurrentIndex(positions[n - 1]);
        }
        return w;
    }

    std::string storyPath(const char* theme, const std::string& name) const {
        return folder + "/Themes/" + theme + "/" + name;
    }

    // Hidden files count too, so a temporary file left behind is noticed. Folders do not, so
    // Themes itself counts 0 although it holds the theme folders, and a folder that does not exist
    // also gives 0.
    static int entries(const std::string& dir) {
        return static_cast<int>(QDir(QString::fromStdString(dir))
                                    .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                                    .size());
    }

    // Compares the captions in order and in number, so a box too many fails as well as a missing
    // one.
    void expectBoxes(std::initializer_list<std::string> captions) {
        std::vector<std::string> shown;
        for (const auto& box : messages.boxes) {
            shown.push_back(box.caption);
        }
        EXPECT_EQ(shown, std::vector<std::string>(captions));
    }
};

// One letter for each attribute list in list order, then the title as typed and ".txt": Golf,
// Male, Single, Outgoing, Older, Female, Married, Nice give GMSOOFMN.
const std::string RainyName = "GMSOOFMNRainy Day Chat.txt";

} // namespace

TEST_F(SaveCommandTest, WritesTheStoryIntoTheTickedFoldersWithTheExactBytes) {
    frmMain& w = openWithRainyDay();
    // The boxes stand for Standard, Firaxis, More Stories and The Sims, in that order. The first
    // is ticked from the start, so ticking the third saves into two folders.
    control<QCheckBox>(w, "chkFolder", 3)->setChecked(true);
    QTest::mouseClick(w.findChild<QWidget*>("cmdSave"), Qt::LeftButton, {}, QPoint(5, 5));

    expectBoxes({"Proceed?", "Success"});
    const auto& ask = messages.boxes[0];
    EXPECT_EQ(ask.text, "Your story will be saved as " + RainyName +
                            ". Your chosen SimGolf directory is " + folder + Sep + ". Continue?");
    EXPECT_EQ(ask.buttons, MessageButtons::YesNo);
    EXPECT_EQ(ask.icon, MessageIcon::None);
    EXPECT_EQ(messages.boxes[1].text, "Story saved successfully");
    EXPECT_EQ(messages.boxes[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages.boxes[1].icon, MessageIcon::None);

    EXPECT_EQ(readBytes(storyPath("Standard", RainyName)), RainyDayFile);
    EXPECT_EQ(readBytes(storyPath("More Stories", RainyName)), RainyDayFile);
    EXPECT_EQ(entries(folder + "/Themes/Standard"), 1); // no temporary file left behind
    EXPECT_EQ(entries(folder + "/Themes/Firaxis"), 0);
    EXPECT_EQ(entries(folder + "/Themes/The Sims"), 0);
    // The stored line ends in \r\n on every platform.
    EXPECT_EQ(readBytes(dirDatPath()), folder + Sep + "\r\n");
    EXPECT_EQ(document.StoryFileName(), RainyName);
    EXPECT_EQ(document.StoryTitle(), "Rainy Day Chat");
    EXPECT_EQ(document.AuthorName(), "Course Crew");
    // The editor is left as it was.
    EXPECT_EQ(document.CurrentPart(), 1);
    EXPECT_EQ(control<QLineEdit>(w, "txtStatement")->text(), "Looks like rain again.");
}

TEST_F(SaveCommandTest, AllFourFoldersGetTheSameFileAndAnExistingOneIsReplaced) {
    frmMain& w = openWithRainyDay();
    // One of the four folders already has a file of this name, so a single save covers both a new
    // file and a replaced one.
    writeBytes(storyPath("Firaxis", RainyName), "an older story\r\n");
    for (int k = 1; k <= 4; ++k) {
        control<QCheckBox>(w, "chkFolder", k)->setChecked(true);
    }
    click(w, "cmdSave");
    expectBoxes({"Proceed?", "Success"});
    for (const char* theme : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
        EXPECT_EQ(readBytes(storyPath(theme, RainyName)), RainyDayFile) << theme;
    }
}

TEST_F(SaveCommandTest, AnIncompleteStoryStopsBeforeAnythingIsStored) {
    frmMain& w = openWithRainyDay();
    // Known old content shows whether Save touched dir.dat at all.
    writeBytes(dirDatPath(), "old\r\n");
    // Two steps forward lead from part 1 to part 3. Answer box n is column n + 1 of the grid, as
    // column 1 is the statement, so clearing box 2 empties cell (3, 3).
    click(w, "lblChange", 2);
    click(w, "lblChange", 2);
    control<QLineEdit>(w, "txtAnswer", 2)->setText(""); // part 3's first wrong response
    click(w, "cmdSave");
    expectBoxes({"Error"});
    EXPECT_EQ(messages.boxes[0].text, IncompleteText);
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(document.StoryLines()(3, 3), ""); // the part on show was committed
    EXPECT_EQ(readBytes(dirDatPath()), "old\r\n");
    // The title is still empty because the save stops before it takes the title from its box.
    EXPECT_EQ(document.StoryTitle(), "");
    EXPECT_EQ(entries(folder + "/Themes/Standard"), 0);
}

TEST_F(SaveCommandTest, AnsweringNoWritesNoStoryButHasStoredTheFolder) {
    frmMain& w = openWithRainyDay();
    messages.answers = {MessageAnswer::No};
    click(w, "cmdSave");
    expectBoxes({"Proceed?"});
    EXPECT_EQ(entries(folder + "/Themes/Standard"), 0);
    // The folder is stored before the question is asked, so answering No does not undo it.
    EXPECT_EQ(readBytes(dirDatPath()), folder + Sep + "\r\n");
    EXPECT_EQ(document.StoryLines()(1, 1), "Looks like rain again.");
}

TEST_F(SaveCommandTest, WithNoBoxTickedItSaysSoInsteadOfAskingAndWritesNothing) {
    frmMain& w = openWithRainyDay();
    // Only the first box is ticked at the start, so this leaves none.
    control<QCheckBox>(w, "chkFolder", 1)->setChecked(false);
    click(w, "cmdSave");
    expectBoxes({"Error"});
    EXPECT_EQ(messages.boxes[0].text, NoFolderText);
    EXPECT_EQ(messages.boxes[0].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Exclamation);
    // Steps up to the file name have run.
    EXPECT_EQ(readBytes(dirDatPath()), folder + Sep + "\r\n");
    EXPECT_EQ(document.StoryFileName(), RainyName);
    for (const char* theme : {"Standard", "Firaxis", "More Stories", "The Sims"}) {
        EXPECT_EQ(entries(folder + "/Themes/" + theme), 0);
    }
}

TEST_F(SaveCommandTest, AMissingSecondFolderStopsAfterTheFirstFileIsComplete) {
    frmMain& w = openWithRainyDay();
    // Folders are written in the order of their boxes. Standard is finished when Firaxis fails, it
    // is not taken back, and More Stories is no longer tried.
    QDir(QString::fromStdString(folder + "/Themes/Firaxis")).removeRecursively();
    for (const int k : {2, 3}) {
        control<QCheckBox>(w, "chkFolder", k)->setChecked(true);
    }
    click(w, "cmdSave");
    expectBoxes({"Proceed?", "Error"});
    EXPECT_EQ(messages.boxes[1].text, FailureText);
    EXPECT_EQ(messages.boxes[1].buttons, MessageButtons::Ok);
    EXPECT_EQ(messages.boxes[1].icon, MessageIcon::Exclamation);
    EXPECT_EQ(readBytes(storyPath("Standard", RainyName)), RainyDayFile);
    EXPECT_EQ(entries(folder + "/Themes/More Stories"), 0);
}

TEST_F(SaveCommandTest, ATitleThatWindowsRefusesFailsAtTheOpenOnEveryPlatform) {
    // Other systems would accept most of these characters, and a slash would turn the title into a
    // path. The question still shows the name as typed; the refusal comes only when the file is to
    // be opened.
    for (const char* title : {"What?", "Half/Way", "Star*", "Back\\slash", "Colon:"}) {
        SCOPED_TRACE(title);
        // All titles run in one test, so the boxes of the round before must go or the captions
        // would add up.
        messages.boxes.clear();
        frmMain& w = openWithRainyDay();
        control<QLineEdit>(w, "txtStoryTitle")->setText(title);
        click(w, "cmdSave");
        expectBoxes({"Proceed?", "Error"});
        EXPECT_NE(messages.boxes[0].text.find(std::string("GMSOOFMN") + title + ".txt"),
                  std::string::npos);
        EXPECT_EQ(messages.boxes[1].text, FailureText);
        EXPECT_EQ(entries(folder + "/Themes/Standard"), 0);
        EXPECT_EQ(entries(folder + "/Themes"), 0);
    }
}

// A name longer than the file system takes (255 bytes on Linux) is said before the question,
// with the usual text and the reason; one of 255 bytes saves.
TEST_F(SaveCommandTest, ANameTooLongForTheFileSystemIsSaidBeforeTheQuestion) {
    frmMain& w = openWithRainyDay();
    // Eight attribute letters, 250 of the title and four for ".txt" make 262.
    control<QLineEdit>(w, "txtStoryTitle")->setText(QString(250, 'a'));
    click(w, "cmdSave");
    expectBoxes({"Error"});
#ifdef _WIN32
    const std::string reason = "262 characters, where Windows takes at most 255";
#else
    const std::string reason = "262 bytes, where the file system takes at most 255";
#endif
    EXPECT_EQ(messages.boxes[0].text, FailureText + "\rThe file name is too long: " + reason);
    EXPECT_EQ(messages.boxes[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(entries(folder + "/Themes/Standard"), 0);

#ifndef _WIN32 // where a whole path takes at most 260 characters, unless long paths are on
    messages.boxes.clear();
    // 8 + 243 + 4 = 255, just within the limit. A temporary name made by lengthening this one
    // would be too long, so the save must work without such a name.
    control<QLineEdit>(w, "txtStoryTitle")->setText(QString(243, 'a'));
    click(w, "cmdSave");
    expectBoxes({"Proceed?", "Success"});
    EXPECT_EQ(entries(folder + "/Themes/Standard"), 1);
#endif
}

// A full disk at the save: the usual text, then why.
TEST_F(SaveCommandTest, AFullDiskIsSaidAsTheReason) {
    frmMain& w = openWithRainyDay();
    const std::string standard = folder + "/Themes/Standard";
    // Mounting needs rights that a normal user lacks, so a failed mount skips the test. The small
    // file system covers only Standard, which leaves room for dir.dat to be written as usual.
    if (std::system(("mount -t tmpfs -o size=16k tmpfs '" + standard + "' 2>/dev/null").c_str()) !=
        0) {
        GTEST_SKIP() << "cannot mount a small file system here";
    }
    {
        std::FILE* filler = std::fopen((standard + "/filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::string block(4096, 'x');
        // 16 blocks of 4096 bytes are 64 KiB, four times what fits. The later writes are meant to
        // fail, so their results are not looked at.
        for (int i = 0; i < 16; ++i) {
            std::fwrite(block.data(), 1, block.size(), filler);
        }
        // Closing writes out what is still buffered, and an open file would keep the folder from
        // being unmounted.
        std::fclose(filler);
    }
    click(w, "cmdSave");
    // Unmounted before the ASSERT below can leave the test, or the mount would outlive it and
    // block the removal of the temporary folder.
    EXPECT_EQ(std::system(("umount '" + standard + "'").c_str()), 0);
    expectBoxes({"Proceed?", "Error"});
    ASSERT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(messages.boxes[1].text, FailureText + "\rThe disk is full");
}

TEST_F(SaveCommandTest, TitleAndAuthorAreTakenUntrimmed) {
    struct Case {
        const char* title;
        const char* author;
        std::string name;
        std::string head; // the file's first lines
    };
    // The first line is a space and the title, the second " - " and the author, then an empty
    // line. An empty author has no line at all, while one of three blanks does. An empty title is
    // accepted, and a title that already ends in ".txt" still gets the extension.
    const Case cases[] = {
        {"", "", "xxxxxxxx.txt", " \r\n\r\nLooks"},
        {"  Ends.txt ", "   ", "xxxxxxxx  Ends.txt .txt", "   Ends.txt \r\n -    \r\n\r\nLooks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmMain& w = openWithRainyDay();
        for (int n = 1; n <= 8; ++n) {
            // The last entry of each list puts an x in the name, so eight of them give "xxxxxxxx".
            attributeList(w, n)->setCurrentIndex(attributeList(w, n)->count() - 1);
        }
        control<QLineEdit>(w, "txtStoryTitle")->setText(c.title);
        control<QLineEdit>(w, "txtAuthorName")->setText(c.author);
        click(w, "cmdSave");
        // rfind with position 0 looks only at the start of the text, so a result of 0 means the
        // file begins with these lines.
        EXPECT_EQ(readBytes(storyPath("Standard", c.name)).rfind(c.head, 0), 0u);
    }
}

// An empty folder box: the paths start at Themes/ and are taken in the current folder.
TEST_F(SaveCommandTest, AnEmptyFolderBoxSavesBelowTheCurrentFolder) {
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(game.path()));
    frmMain& w = openWithRainyDay();
    control<QLineEdit>(w, "txtDirectory")->setText("");
    click(w, "cmdSave");
    // The current folder belongs to the whole process, so it is put back before any check and
    // before the temporary folder is removed.
    QDir::setCurrent(before);
    expectBoxes({"Proceed?", "Success"});
    // No separator is added to an empty folder. With one, the paths would start at the root of the
    // file system and not in the current folder.
    EXPECT_EQ(messages.boxes[0].text, "Your story will be saved as " + RainyName +
                                          ". Your chosen SimGolf directory is . "
                                          "Continue?");
    EXPECT_EQ(readBytes(storyPath("Standard", RainyName)), RainyDayFile);
    EXPECT_EQ(readBytes(dirDatPath()), "\r\n");
}

TEST_F(SaveCommandTest, ADirDatThatCannotBeWrittenFailsBeforeAnyStory) {
    // A folder with the file's name cannot be opened for writing even by root, whom a read-only
    // file would not stop.
    QDir(home.path()).mkdir("dir.dat");
    frmMain& w = openWithRainyDay();
    click(w, "cmdSave");
    expectBoxes({"Error"});
    EXPECT_EQ(messages.boxes[0].text, FailureText);
    // The setting in memory already has the new folder although dir.dat could not be written; the
    // file name had not been made yet.
    EXPECT_EQ(settings.SimGolfDir, folder + Sep);
    EXPECT_EQ(document.StoryFileName(), "");
    EXPECT_EQ(entries(folder + "/Themes/Standard"), 0);
}

#if defined(__unix__)
// A write that the file system refuses part-way (here: a file-size limit) leaves the story
// that was there exactly as it was, and no partial file beside it.
TEST_F(SaveCommandTest, AFailingWriteLeavesTheOldFileIntact) {
    frmMain& w = openWithRainyDay();
    const std::string old = "an older story\r\n";
    writeBytes(storyPath("Standard", RainyName), old);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error that Save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Only the soft limit is lowered, so it can be raised again without special rights. It holds
    // for every file the process writes: dir.dat comes first and must fit into 64 bytes, or the
    // save would fail before the question.
    tight.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tight), 0);
    click(w, "cmdSave");
    // Restored before the checks, since a test report written to a file would meet the same limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    expectBoxes({"Proceed?", "Error"});
    EXPECT_EQ(messages.boxes[1].text, FailureText);
    EXPECT_EQ(readBytes(storyPath("Standard", RainyName)), old);
    EXPECT_EQ(entries(folder + "/Themes/Standard"), 1);
}

// User nobody planted a link in the story's place in a theme folder anyone may write; root's save
// used to replace the file it points at and report success.
TEST_F(SaveCommandTest, ALinkPlantedByAnotherUserIsAWriteFailure) {
    if (::geteuid() != 0 || std::system("command -v setpriv >/dev/null") != 0) {
        GTEST_SKIP() << "needs root and setpriv, to plant a link as nobody";
    }
    const std::string standard = folder + "/Themes/Standard";
    for (const std::string& each : {folder, folder + "/Themes"}) {
        // The user nobody must be able to pass through these folders to reach Standard.
        ASSERT_EQ(::chmod(each.c_str(), 0755), 0);
    }
    // Anyone may create entries here, and the sticky bit lets only an entry's owner, the folder's
    // owner or root remove them, as in /tmp.
    ASSERT_EQ(::chmod(standard.c_str(), 01777), 0);
    const std::string outside = settings.AppDir + "/dir.dat.elsewhere";
    writeBytes(outside, "kept\r\n");
    // The link has to belong to someone other than the user who saves, so ln runs as nobody and
    // not as root.
    ASSERT_EQ(std::system(("setpriv --reuid=nobody --regid=nogroup --clear-groups ln -s '" +
                           outside + "' '" + storyPath("Standard", RainyName) + "'")
                              .c_str()),
              0);
    frmMain& w = openWithRainyDay();
    click(w, "cmdSave");
    expectBoxes({"Proceed?", "Error"});
    EXPECT_EQ(messages.boxes[1].text, FailureText);
    // The file behind the link is unchanged, so the save did not write through it.
    EXPECT_EQ(readBytes(outside), "kept\r\n");
}
#endif

// A cell of blanks would be written as a line that ends its part on reading, shifting up to 15
// cells into the wrong boxes and parts: a required one is incomplete, an optional one left out.
TEST_F(SaveCommandTest, ACellOfBlanksOnlyIsIncompleteAndABlankOptionalResponseIsLeftOut) {
    frmMain& w = openWithRainyDay();
    // Answer box 1 holds a required response, so three blanks there count as no text and the save
    // stops before the question.
    control<QLineEdit>(w, "txtAnswer", 1)->setText("   ");
    click(w, "cmdSave");
    expectBoxes({"Error"});
    EXPECT_EQ(messages.boxes[0].text, IncompleteText);
    EXPECT_FALSE(exists(storyPath("Standard", RainyName)));

    messages.boxes.clear();
    control<QLineEdit>(w, "txtAnswer", 1)->setText("Good thing we brought umbrellas.");
    // Box 3 is cell (1, 4) and box 4 is cell (1, 5). The blank one is left out of the file, so
    // "Third wrong." moves up and is read back in cell (1, 4).
    control<QLineEdit>(w, "txtAnswer", 3)->setText("  ");
    control<QLineEdit>(w, "txtAnswer", 4)->setText("Third wrong.");
    click(w, "cmdSave");
    expectBoxes({"Proceed?", "Success"});
    EXPECT_EQ(document.StoryLines()(1, 4), "  ") << "the grid keeps what was typed";
    const OpenedStory back = OpenStoryFile(storyPath("Standard", RainyName));
    Story expected = yarnloom::testing::rainyDayChat();
    expected.StoryLines(1, 4) = "Third wrong.";
    EXPECT_EQ(back.story, expected);
}
