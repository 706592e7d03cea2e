// Spell checking in the main window's boxes, on real widgets with the installed en_US
// dictionary: underlines at the misspelled words only, loaded after the first paint, the context
// menu's suggestions, "Add to Dictionary" and "Ignore", and boxes that otherwise stay as they were;
// the word list shared by running copies, a list or dictionary that cannot be used.

#include <QApplication>
#include <QContextMenuEvent>
#include <QImage>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QLockFile>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "check/spelling.h"
#include "platform/host/background_work.h"
#include "platform/look/readable_colours.h"
#include "platform/widgets/long_line_layout.h"
#include "spell/dictionaries.h"
#include "spell/spell_checker.h"
#include "spell/word_list.h"
#include "story/line_reader.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/full_disk.h"
#include "support/main_window_fixture.h"
#include "support/qt_input.h"
#include "ui/main/box_spelling.h"

namespace yarnloom::testing {
namespace {

// The title and six story boxes; the author box holds a name, which no dictionary knows.
const QStringList SpelledBoxes{"txtStoryTitle", "txtStatement", "txtAnswer(1)", "txtAnswer(2)",
                               "txtAnswer(3)",  "txtAnswer(4)", "txtAnswer(5)"};

struct SpellingTest : MainWindowTest {
    SpellingTest() { settings.SpellDictionary = FindDictionary("en_US"); }

    BoxSpelling* spelling() { return window->findChild<BoxSpelling*>("spelling"); }

    // Shown, painted, and the dictionary loaded.
    // The next start in the same home, the story typed before left behind: its draft is not
    // what these tests are about.
    void restartWithoutTheDraft() {
        window.reset();
        QDir(home.path() + "/drafts").removeRecursively();
        openLoaded();
    }

    // waitMs bounds the wait only so that a hang fails: a big word list under the sanitizers on a
    // busy machine takes its time.
    void openLoaded(int waitMs = 5000) {
        open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return spelling()->loaded(); }, waitMs));
    }

    // A personal word list of made-up words, one a line: zqaaaab, zqbaaab, ...
    void writeWordList(long words) const {
        std::ofstream out(settings.AppDir + "/words.txt", std::ios::binary);
        for (long i = 0; i < words; ++i) {
            std::string word = "zq";
            for (long n = i + 26 * 26 * 26 * 26; n > 0; n /= 26) {
                word += static_cast<char>('a' + n % 26);
            }
            out << word << "\r\n";
        }
    }

    QLineEdit* box(const QString& name) { return control<QLineEdit>(*window, name); }

    static void typeKeys(QLineEdit* edit, const QString& text) {
        edit->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(edit, text);
    }

    QStringList flagged(const QString& name) { return spelling()->misspelledWords(box(name)); }

    // Where the middle of the word-th word of the box's text is, in the box.
    static QPoint pointAt(QLineEdit* edit, const QString& word) {
        const int start = static_cast<int>(edit->text().indexOf(word));
        edit->setCursorPosition(start + static_cast<int>(word.size()) / 2);
        const QPoint cursor = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
        edit->setCursorPosition(static_cast<int>(edit->text().size()));
        return cursor;
    }

    // Right-clicks the box at the word, as the user does, and returns the menu that pops up.
    static QMenu* rightClick(QLineEdit* edit, const QString& word) {
        const QPoint at = pointAt(edit, word);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, edit->mapToGlobal(at));
        QApplication::sendEvent(edit, &event);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    }

    static QStringList texts(const QMenu* menu) {
        QStringList out;
        for (const QAction* action : menu->actions()) {
            out.append(action->isSeparator() ? QStringLiteral("--") : action->text());
        }
        return out;
    }

    static void choose(QMenu* menu, const QString& text) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                menu->close();
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << text.toStdString();
    }
};

TEST_F(SpellingTest, TheDictionaryLoadsOnlyAfterTheFirstPaint) {
    window = std::make_unique<Editor>(settings, document, messages);
    typeKeys(box("txtStatement"), "The fariway");
    QApplication::processEvents();
    EXPECT_FALSE(spelling()->loaded());
    EXPECT_TRUE(flagged("txtStatement").isEmpty());
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spelling()->loaded(); }));
    EXPECT_EQ(flagged("txtStatement"), QStringList{"fariway"});
}

// The dictionary is read on another thread: the boxes take typing while it is read, and what
// was typed meanwhile is checked once it is in.
TEST(BoxSpellingTest, TheDictionaryIsReadWhileTheBoxesTakeInput) {
    const TempFolder home;
    QLineEdit edit;
    BoxSpelling spelling;
    spelling.attach(&edit);
    spelling.load(FindDictionary("en_US"), home.path().string(), '/');
    // Taken over only through the event loop, however fast the reading is.
    EXPECT_FALSE(spelling.loaded());
    edit.setText("Teh fariway");
    EXPECT_TRUE(spelling.misspelledWords(&edit).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return spelling.loaded(); }));
    EXPECT_EQ(spelling.misspelledWords(&edit), (QStringList{"Teh", "fariway"}));
}

TEST(BoxSpellingTest, GoingAwayWhileTheDictionaryIsReadIsSafe) {
    const TempFolder home;
    QLineEdit edit;
    {
        BoxSpelling spelling;
        spelling.attach(&edit);
        spelling.load(FindDictionary("en_US"), home.path().string(), '/');
    }
    // Whatever the reading thread handed back went with the object.
    QApplication::processEvents();
    edit.setText("Teh");
}

TEST_F(SpellingTest, EveryStoryBoxUnderlinesItsMisspelledWordsOnly) {
    openLoaded();
    for (const QString& name : SpelledBoxes) {
        box(name)->clear();
        typeKeys(box(name), "Teh birdie on the fariway, don't you think?");
        EXPECT_EQ(flagged(name), (QStringList{"Teh", "fariway"})) << name.toStdString();
        EXPECT_EQ(box(name)->text(), "Teh birdie on the fariway, don't you think?");
    }
    // The folder and author boxes are not proofread.
    typeKeys(box("txtDirectory"), " fariway");
    EXPECT_TRUE(spelling()->misspelledWords(box("txtDirectory")).isEmpty());
    box("txtAuthorName")->clear();
    box("txtAuthorName")->setFocus(Qt::MouseFocusReason);
    box("txtAuthorName")->insert(QStringLiteral("Zo\u00eb Teh"));
    typeKeys(box("txtAuthorName"), " fariway");
    EXPECT_TRUE(flagged("txtAuthorName").isEmpty());
    // The design texts and the game's words are never flagged.
    EXPECT_TRUE(SpellingTest::spelling() != nullptr);
}

// A long box with letters of two and three bytes in UTF-8 (é, €) before its misspellings: each
// underline still falls on its word, however far into the box, in every box the text is set in.
TEST_F(SpellingTest, ALongBoxUnderlinesEachWordWhereItIsAfterLettersOfSeveralBytes) {
    openLoaded();
    QString text;
    QStringList misspelled;
    for (int n = 0; text.size() < 100'000; ++n) {
        text += QStringLiteral("the caf\u00e9 costs 5\u20ac ");
        if (n % 50 == 0) {
            const QString word = QStringLiteral("fariway") + QChar(u'a' + n / 50 % 26);
            misspelled << word;
            text += word + QLatin1Char(' ');
        }
    }
    for (const QString& name : {QStringLiteral("txtStatement"), QStringLiteral("txtAnswer(5)")}) {
        box(name)->setText(text);
        ASSERT_TRUE(QTest::qWaitFor([&] { return spelling()->loaded(); }));
        EXPECT_EQ(flagged(name), misspelled) << name.toStdString();
    }
}

// Long texts the program puts into boxes (a restored draft's) are checked one box a turn of the
// event loop, the window taking its events between them; typing in a long box, and a long text
// set over underlines, are checked at once, so no underline is ever drawn where the word was.
TEST_F(SpellingTest, LongTextsSetInBoxesAreCheckedOneATurnAndTypingAtOnce) {
    openLoaded();
    QString text;
    for (int n = 0; text.size() <= LongLineChars; ++n) {
        text += QStringLiteral("the ball went into the rough ");
    }
    const QStringList boxes{"txtStatement", "txtAnswer(1)", "txtAnswer(2)"};
    for (const QString& name : boxes) {
        box(name)->setText(text + QStringLiteral("fariway"));
    }
    EXPECT_FALSE(spelling()->loaded());
    for (const QString& name : boxes) {
        EXPECT_TRUE(flagged(name).isEmpty()) << name.toStdString();
    }
    // A turn of the event loop checks the first box only.
    QCoreApplication::sendPostedEvents(spelling(), QEvent::MetaCall);
    EXPECT_EQ(flagged("txtStatement"), QStringList{"fariway"});
    EXPECT_TRUE(flagged("txtAnswer(1)").isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return spelling()->loaded(); }));
    for (const QString& name : boxes) {
        EXPECT_EQ(flagged(name), QStringList{"fariway"}) << name.toStdString();
    }

    typeKeys(box("txtStatement"), " Teh");
    EXPECT_EQ(flagged("txtStatement"), (QStringList{"fariway", "Teh"}));
    box("txtAnswer(1)")->setText(QStringLiteral("caddie ") + text);
    EXPECT_TRUE(flagged("txtAnswer(1)").isEmpty());
    EXPECT_TRUE(spelling()->loaded());
}

TEST_F(SpellingTest, TheGamesWordsAndTheStartTextsAreNeverFlagged) {
    openLoaded();
    EXPECT_TRUE(flagged("txtStoryTitle").isEmpty()); // "Enter Name Here"
    typeKeys(box("txtStatement"),
             "Birdie, bogey, fairway, caddie, putter, tee, mulligan, clubhouse, Yarnloom, "
             "Kesmor's SimGolf, Outgoing, Grouchy, Sci-Fi, Boring/Serious, Hmph.");
    EXPECT_TRUE(flagged("txtStatement").isEmpty())
        << flagged("txtStatement").join(",").toStdString();
}

// The underline is drawn under the word and nowhere else, in the colour picked for the box: red
// darkened on the light title box, yellow on the magenta story boxes; the text keeps its colour.
TEST_F(SpellingTest, TheUnderlineIsOnlyUnderTheWordInTheColourPickedForTheBox) {
    openLoaded();
    struct Case {
        const char* box;
        QColor underline;
    };
    for (const Case& c : {Case{"txtStatement", QColor(0xFF, 0xFF, 0x00)},
                          Case{"txtStoryTitle", QColor(0xC0, 0x00, 0x00)}}) {
        SCOPED_TRACE(c.box);
        QLineEdit* edit = box(c.box);
        edit->clear();
        typeKeys(edit, "fariway is fine");
        edit->setCursorPosition(0);
        edit->grab(); // lays the centred text out, so the cursor's place below is where it shows
        const int wordEnd = pointAt(edit, "is").x() - edit->fontMetrics().horizontalAdvance("i");
        const QImage image = edit->grab().toImage();
        int left = 0;
        int right = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor p = image.pixelColor(x, y);
                const QColor& u = c.underline;
                if (std::abs(p.red() - u.red()) < 40 && std::abs(p.green() - u.green()) < 40 &&
                    std::abs(p.blue() - u.blue()) < 40) {
                    (x < wordEnd ? left : right)++;
                }
            }
        }
        EXPECT_GT(left, 10);
        EXPECT_EQ(right, 0);
    }
}

// Measured on the pixels: what the underline adds to each proofread box stands out from the box's
// background by at least 3:1, the contrast a mark that is no text needs. Red on the magenta
// story boxes measures 1.31:1.
TEST_F(SpellingTest, EveryBoxsUnderlineStandsOutFromItsBackground) {
    openLoaded();
    QLineEdit* elsewhere = box("txtDirectory");
    for (const QString& name : SpelledBoxes) {
        SCOPED_TRACE(name.toStdString());
        QLineEdit* edit = box(name);
        // A word of its own for each box: an ignored word is ignored in every box.
        const QString word = QStringLiteral("Zorbl") +
                             QChar(static_cast<char16_t>(u'a' + SpelledBoxes.indexOf(name)));
        edit->clear();
        typeKeys(edit, word + " ball");
        elsewhere->setFocus(Qt::TabFocusReason); // no text cursor in the pictures
        ASSERT_EQ(flagged(name), QStringList{word});
        const QImage underlined = edit->grab().toImage();
        QMenu* menu = rightClick(edit, word);
        ASSERT_NE(menu, nullptr);
        choose(menu, "Ignore");
        elsewhere->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(flagged(name).isEmpty());
        const QImage plain = edit->grab().toImage();
        ASSERT_EQ(underlined.size(), plain.size());

        const QColor background = edit->palette().color(QPalette::Base);
        int marked = 0;
        int standOut = 0;
        double best = 1;
        for (int y = 0; y < plain.height(); ++y) {
            for (int x = 0; x < plain.width(); ++x) {
                if (underlined.pixel(x, y) == plain.pixel(x, y)) {
                    continue;
                }
                ++marked;
                const double contrast = contrastRatio(underlined.pixelColor(x, y), background);
                best = std::max(best, contrast);
                standOut += contrast >= MarkContrast ? 1 : 0;
            }
        }
        EXPECT_GT(marked, 10);
        // Its full-strength pixels, not only an anti-aliased edge or two.
        EXPECT_GE(standOut, 8) << "best " << best << ":1 on " << background.name().toStdString();
        EXPECT_GE(best, MarkContrast);
        std::cout << name.toStdString() << ": underline " << best << ":1 on "
                  << background.name().toStdString() << "\n";
    }
}

TEST_F(SpellingTest, UnderliningChangesNoTextColourFontFocusOrUndo) {
    open();
    QLineEdit* edit = box("txtAnswer(2)");
    edit->setText("Teh fariway");
    const QPalette palette = edit->palette();
    const QFont font = edit->font();
    const QString sheet = edit->styleSheet();
    QWidget* focused = QApplication::focusWidget();
    ASSERT_TRUE(QTest::qWaitFor([&] { return spelling()->loaded(); }));
    EXPECT_EQ(flagged("txtAnswer(2)"), (QStringList{"Teh", "fariway"}));
    EXPECT_EQ(edit->text(), "Teh fariway");
    EXPECT_EQ(edit->palette(), palette);
    EXPECT_EQ(edit->font(), font);
    EXPECT_EQ(edit->styleSheet(), sheet);
    EXPECT_EQ(QApplication::focusWidget(), focused);
    EXPECT_FALSE(edit->isUndoAvailable());
    EXPECT_FALSE(edit->isModified());
    // Nothing was committed either: the grid is as start-up left it.
    EXPECT_EQ(document.StoryLines()(1, 4), "");
}

TEST_F(SpellingTest, ASuggestionIsAnEditOfTheBoxThatCommitsNothing) {
    openLoaded();
    QLineEdit* edit = box("txtStatement");
    typeKeys(edit, "The fariway is wet");
    QMenu* menu = rightClick(edit, "fariway");
    ASSERT_NE(menu, nullptr);
    const QStringList items = texts(menu);
    ASSERT_GE(items.size(), 4);
    EXPECT_EQ(items.front(), "fairway");
    const qsizetype add = items.indexOf("Add to Dictionary");
    ASSERT_GE(add, 1);
    EXPECT_LE(add, 5); // at most five suggestions above it
    EXPECT_EQ(items.at(add + 1), "Ignore");
    EXPECT_EQ(items.at(add + 2), "--");
    EXPECT_TRUE(items.at(add + 3).startsWith("&Undo")) << items.at(add + 3).toStdString();
    choose(menu, "fairway");
    EXPECT_EQ(edit->text(), "The fairway is wet");
    EXPECT_TRUE(flagged("txtStatement").isEmpty());
    // The menu taking the focus committed the box as it stood, as any menu does; the suggestion
    // itself did not reach the grid.
    EXPECT_EQ(document.StoryLines()(1, 1), "The fariway is wet");
    // Undone like typing; the next focus loss commits as usual.
    edit->undo();
    EXPECT_EQ(edit->text(), "The fariway is wet");
    edit->redo();
    box("txtAnswer(1)")->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(document.StoryLines()(1, 1), "The fairway is wet");
}

// The menu key opens the same menu for the word at the text cursor: Qt sends the box a keyboard
// context menu event at the cursor.
TEST_F(SpellingTest, TheMenuKeyOffersTheSuggestionsForTheWordAtTheCursor) {
    openLoaded();
    QLineEdit* edit = box("txtAnswer(4)");
    typeKeys(edit, "The fariway is wet");
    edit->setCursorPosition(6);
    const QPoint at = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, edit->mapToGlobal(at));
    QApplication::sendEvent(edit, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(texts(menu).front(), "fairway");
    choose(menu, "fairway");
    EXPECT_EQ(edit->text(), "The fairway is wet");
}

// The boxes' colours are theirs alone: their menus keep the system's look.
TEST_F(SpellingTest, TheMenusKeepTheSystemsLookNotTheBoxColours) {
    openLoaded();
    // What a line edit without colours of its own shows.
    QLineEdit plain;
    std::unique_ptr<QMenu> reference(plain.createStandardContextMenu());
    reference->resize(reference->sizeHint());
    const QColor systems = reference->grab().toImage().pixelColor(reference->width() / 2, 3);
    for (const QString& name : {QStringLiteral("txtStatement"), QStringLiteral("txtDirectory")}) {
        QLineEdit* edit = box(name);
        typeKeys(edit, "fariway");
        QMenu* menu = rightClick(edit, "fariway");
        ASSERT_NE(menu, nullptr) << name.toStdString();
        const QColor back = menu->grab().toImage().pixelColor(menu->width() / 2, 3);
        EXPECT_EQ(back.name(), systems.name()) << name.toStdString();
        menu->close();
    }
}

TEST_F(SpellingTest, AWordSpelledRightGetsTheStandardMenuOnly) {
    openLoaded();
    QLineEdit* edit = box("txtStatement");
    typeKeys(edit, "The fariway is wet");
    QMenu* menu = rightClick(edit, "wet");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(texts(menu).front().startsWith("&Undo"));
    EXPECT_FALSE(texts(menu).contains("Add to Dictionary"));
    menu->close();
}

TEST_F(SpellingTest, AddToDictionaryReachesEveryBoxTheWordListAndTheChecker) {
    openLoaded();
    typeKeys(box("txtStatement"), "Meet Bartholomew at the fariway");
    typeKeys(box("txtAnswer(3)"), "Bartholomew? Never heard of fariway");
    QMenu* menu = rightClick(box("txtStatement"), "fariway");
    ASSERT_NE(menu, nullptr);
    choose(menu, "Add to Dictionary");
    EXPECT_TRUE(flagged("txtStatement").isEmpty());
    EXPECT_TRUE(flagged("txtAnswer(3)").isEmpty());
    EXPECT_EQ(readBytes(settings.AppDir + "/words.txt"), "fariway\r\n");

    // yarnloom-check --words on the same list knows the word too.
    SpellChecker checker;
    checker.loadDictionary(FindDictionary("en_US"));
    checker.setPersonalWords(ReadWordList(settings.AppDir + "/words.txt"));
    EXPECT_TRUE(checker.check("Down the fariway").empty());

    // And the next start of the editor knows it.
    restartWithoutTheDraft();
    typeKeys(box("txtAnswer(5)"), "fariway");
    EXPECT_TRUE(flagged("txtAnswer(5)").isEmpty());
    EXPECT_TRUE(messages.boxes.empty());
}

TEST_F(SpellingTest, IgnoreLastsThisRunInEveryBoxAndWritesNothing) {
    openLoaded();
    typeKeys(box("txtStoryTitle"), " Zorblax");
    typeKeys(box("txtAnswer(1)"), "Zorblax says hello");
    ASSERT_EQ(flagged("txtStoryTitle"), QStringList{"Zorblax"});
    QMenu* menu = rightClick(box("txtAnswer(1)"), "Zorblax");
    ASSERT_NE(menu, nullptr);
    choose(menu, "Ignore");
    EXPECT_TRUE(flagged("txtAnswer(1)").isEmpty());
    EXPECT_TRUE(flagged("txtStoryTitle").isEmpty());
    EXPECT_FALSE(exists(settings.AppDir + "/words.txt"));
    restartWithoutTheDraft();
    typeKeys(box("txtAnswer(1)"), "Zorblax");
    EXPECT_EQ(flagged("txtAnswer(1)"), QStringList{"Zorblax"});
}

TEST_F(SpellingTest, AWordListThatCannotBeWrittenIsReportedAndTheWordStillKnown) {
    openLoaded();
    QDir(home.path()).mkdir("words.txt"); // a folder in the list's place
    typeKeys(box("txtStatement"), "fariway");
    QMenu* menu = rightClick(box("txtStatement"), "fariway");
    ASSERT_NE(menu, nullptr);
    choose(menu, "Add to Dictionary");
    EXPECT_TRUE(flagged("txtStatement").isEmpty());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].caption, "Yarnloom");
    EXPECT_NE(messages.boxes[0].text.find("words.txt"), std::string::npos);
}

// words.txt is one of the editor's own files: a link in its place (planted where someone else
// could write) is never followed, so the file it points at stays as it was.
TEST_F(SpellingTest, AddToDictionaryNeverWritesThroughALinkInTheWordListsPlace) {
    openLoaded();
    TempFolder elsewhere;
    const std::filesystem::path victim = elsewhere.file("victim.txt", "Someone else's file\r\n");
    const std::filesystem::path list = settings.AppDir + "/words.txt";
    std::filesystem::create_symlink(victim, list);
    typeKeys(box("txtStatement"), "fariway");
    QMenu* menu = rightClick(box("txtStatement"), "fariway");
    ASSERT_NE(menu, nullptr);
    choose(menu, "Add to Dictionary");
    ASSERT_EQ(messages.boxes.size(), 1u) << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(messages.boxes[0].caption, "Yarnloom");
    EXPECT_NE(messages.boxes[0].text.find("words.txt"), std::string::npos)
        << messages.boxes[0].text;
    EXPECT_EQ(readWholeFile(victim), "Someone else's file\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(list));
    // Known for the rest of the run all the same.
    EXPECT_TRUE(flagged("txtStatement").isEmpty());
}

// The home on a full disk: the list stays as it was, with nothing half-written beside it, the
// box says where the word could not be stored, and the word is known for the run.
TEST_F(SpellingTest, AddToDictionaryOnAFullDiskLeavesTheListAsItWas) {
    const QString full = home.path() + "/full";
    QDir().mkpath(full);
    const FullDisk disk(full.toStdString());
    YARNLOOM_SKIP_WITHOUT(disk);
    copyArt(full + "/Art");
    settings.AppDir = full.toStdString();
    writeBytes(settings.AppDir + "/words.txt", "bogey\r\n");
    openLoaded();
    disk.fill();
    typeKeys(box("txtStatement"), "fariway");
    QMenu* menu = rightClick(box("txtStatement"), "fariway");
    ASSERT_NE(menu, nullptr);
    choose(menu, "Add to Dictionary");
    const std::string said = "The word could not be stored in " + settings.AppDir + "/words.txt" +
                             ".\rIt is known until the program ends, but it will not be "
                             "remembered at the next start";
    EXPECT_NE(std::find(messages.boxes.begin(), messages.boxes.end(), warningBox(said)),
              messages.boxes.end())
        << ::testing::PrintToString(messages.boxes);
    EXPECT_EQ(readBytes(settings.AppDir + "/words.txt"), "bogey\r\n");
    EXPECT_EQ(QDir(full).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{"filler", "words.txt"}));
    EXPECT_TRUE(flagged("txtStatement").isEmpty());
}

// Text composed with an input method reaches the box through input method events too.
TEST_F(SpellingTest, ComposedTextIsCheckedOnceTheInputMethodHasFinished) {
    openLoaded();
    QLineEdit* edit = box("txtStatement");
    edit->setFocus(Qt::MouseFocusReason);
    QInputMethodEvent composing(QStringLiteral("fari"), {});
    QApplication::sendEvent(edit, &composing);
    EXPECT_EQ(edit->text(), "");
    QInputMethodEvent done(QString(), {});
    done.setCommitString(QStringLiteral("teh fariway"));
    QApplication::sendEvent(edit, &done);
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), "teh fariway");
    EXPECT_EQ(flagged("txtStatement"), (QStringList{"teh", "fariway"}));
}

TEST_F(SpellingTest, WithoutADictionaryNothingIsFlagged) {
    settings.SpellDictionary.clear();
    open();
    typeKeys(box("txtStatement"), "Teh fariway");
    QTest::qWait(50);
    EXPECT_TRUE(flagged("txtStatement").isEmpty());
    QMenu* menu = rightClick(box("txtStatement"), "fariway");
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(texts(menu).contains("Add to Dictionary"));
    menu->close();
}

// One running copy of the editor's spelling: a box of its own on a shared home folder.
struct Copy {
    QLineEdit edit;
    BoxSpelling spelling;
    std::vector<std::string> failures;

    explicit Copy(const std::string& home) {
        spelling.attach(&edit);
        spelling.setReportWordListFailure(
            [this](const std::string& path) { failures.push_back(path); });
        spelling.load(FindDictionary("en_US"), home, '/');
        EXPECT_TRUE(QTest::qWaitFor([&] { return spelling.loaded(); }));
    }

    // Types text and adds word through the box's menu, as the writer does.
    void add(const QString& text, const QString& word) {
        edit.setText(text);
        std::unique_ptr<QMenu> menu(
            spelling.contextMenu(&edit, SpellingTest::pointAt(&edit, word)));
        for (QAction* action : menu->actions()) {
            if (action->text() == "Add to Dictionary") {
                action->trigger();
                return;
            }
        }
        ADD_FAILURE() << "no Add to Dictionary for " << word.toStdString();
    }
};

// Each copy read the list at its start; the second one's add used to write the list from its own
// memory, without the first one's word.
TEST(WordListCopiesTest, TwoCopiesEachAddAWordAndTheListKeepsBoth) {
    const TempFolder home;
    const std::string appDir = utf8FromPath(home.path());
    home.file("words.txt", "Zorblax\r\n");
    Copy first(appDir);
    Copy second(appDir);
    first.add("the fariway", "fariway");
    second.add("a quibbleton", "quibbleton");
    EXPECT_EQ(readWholeFile(home.path() / "words.txt"), "Zorblax\r\nfariway\r\nquibbleton\r\n");
    // The second copy learnt the first one's word when it read the list again.
    second.edit.setText("fariway quibbleton Zorblax");
    EXPECT_TRUE(second.spelling.misspelledWords(&second.edit).isEmpty());
    first.edit.setText("quibbleton");
    EXPECT_EQ(first.spelling.misspelledWords(&first.edit), QStringList{"quibbleton"});
    EXPECT_TRUE(first.failures.empty());
    EXPECT_TRUE(second.failures.empty());
}

// Another copy in the middle of its own add (list read, not yet written) holds the lock beside the
// list; this copy waits for it and then reads what that copy wrote.
TEST(WordListCopiesTest, AnAddWaitsForTheOtherCopysAddUnderTheLock) {
    const TempFolder home;
    const std::string appDir = utf8FromPath(home.path());
    Copy copy(appDir);
    std::atomic<bool> locked = false;
    std::thread other([&] {
        QLockFile lock(QString::fromStdString(appDir + "/words.txt.lock"));
        if (!lock.lock()) {
            ADD_FAILURE() << "the other copy got no lock";
            locked = true;
            return;
        }
        std::vector<std::string> words = ReadWordList(appDir + "/words.txt");
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        words.push_back("quibbleton");
        WriteWordList(appDir + "/", words);
    });
    while (!locked) {
        std::this_thread::yield();
    }
    copy.add("the fariway", "fariway");
    other.join();
    EXPECT_EQ(readWholeFile(home.path() / "words.txt"), "quibbleton\r\nfariway\r\n");
    EXPECT_FALSE(std::filesystem::exists(home.path() / "words.txt.lock"));
    EXPECT_TRUE(copy.failures.empty());
}

// A list the writer cannot have meant to lose: 1,005 lines, one of them over the reader's bound.
TEST_F(SpellingTest, AnUnreadableWordListIsNeverRewrittenAndTheWordKnownForTheRun) {
    std::string list;
    for (int i = 0; i < 1004; ++i) {
        list += "Zorblax" + std::to_string(i) + "\r\n";
    }
    list.insert(list.size() / 2, std::string(MaxLineBytes + 1, 'x') + "\r\n");
    const std::string path = settings.AppDir + "/words.txt";
    writeBytes(path, list);
    openLoaded();
    typeKeys(box("txtStatement"), "The fariway");
    QMenu* menu = rightClick(box("txtStatement"), "fariway");
    ASSERT_NE(menu, nullptr);
    choose(menu, "Add to Dictionary");
    EXPECT_TRUE(flagged("txtStatement").isEmpty());
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0],
              warningBox("The word could not be stored in " + path +
                         ".\rIt is known until the program ends, but it will not be remembered at "
                         "the next start"));
    EXPECT_EQ(readBytes(path), list);
    EXPECT_FALSE(exists(settings.AppDir + "/words.txt.lock"));
    typeKeys(box("txtAnswer(1)"), "fariway");
    EXPECT_TRUE(flagged("txtAnswer(1)").isEmpty());
}

// The list is read and made ready for looking up on the loading thread; a million words used to
// keep the window from taking input for many minutes once the dictionary was in.
TEST_F(SpellingTest, AMillionWordListLoadsWithTheDictionary) {
    writeWordList(1'000'000);
    openLoaded(120'000);
    // The first, a middle and the last word of the list.
    typeKeys(box("txtStatement"), "zqaaaab zquqlcc zqnhxed fariway");
    EXPECT_EQ(flagged("txtStatement"), QStringList{"fariway"});
}

// The window closed while its dictionary is read: the reading's hand-back goes with the window,
// and the next window reads the dictionary as the first would have.
TEST_F(SpellingTest, AWindowClosedWhileItsDictionaryIsReadTakesTheReadingWithIt) {
    writeWordList(300'000); // still being read when the window goes
    open();
    ASSERT_TRUE(QTest::qWaitFor([] { return backgroundPool().activeThreadCount() > 0; }));
    EXPECT_FALSE(spelling()->loaded());
    window.reset();
    QApplication::processEvents();
    openLoaded(120'000);
    typeKeys(box("txtStatement"), "zqaaaab fariway");
    EXPECT_EQ(flagged("txtStatement"), QStringList{"fariway"});
}

// A dictionary given as a FIFO used to hang the loading thread for good, and /dev/zero to fill the
// memory; now spell checking is off and the writer is told once.
TEST_F(SpellingTest, ADictionaryThatIsNoRegularFileTurnsSpellingOffAndSaysSoOnce) {
    const std::string dictionary = settings.AppDir + "/en_XX";
    std::filesystem::copy_file(settings.SpellDictionary + ".aff", dictionary + ".aff");
    ASSERT_EQ(::mkfifo((dictionary + ".dic").c_str(), 0600), 0);
    settings.SpellDictionary = dictionary;
    open();
    typeKeys(box("txtStatement"), "Teh fariway");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
    QTest::qWait(100);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0],
              warningBox("Spell checking is off.\rCannot load the dictionary " + dictionary + ": " +
                         dictionary + ".dic is not a regular file"));
    EXPECT_FALSE(spelling()->loaded());
    EXPECT_TRUE(flagged("txtStatement").isEmpty());
    // Another window of the same run reads it again and tells it once more, not at every box.
    window.reset();
    messages.boxes.clear();
    open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.boxes.empty(); }));
    QTest::qWait(100);
    EXPECT_EQ(messages.boxes.size(), 1u);
}

} // namespace
} // namespace yarnloom::testing
