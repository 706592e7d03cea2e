#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "settings/settings.h"
#include "support/controls.h"
#include "support/files.h"
#include "support/main_window_fixture.h"
#include "support/recording_message_boxes.h"
#include "ui/library/story_library.h"

namespace yarnloom::testing {

// Makes the row of the story file named file (its name in the folder) current and selected, as a
// click on it does.
inline void selectStory(StoryLibrary& library, const QString& file) {
    auto* table = library.findChild<QTableView*>("tblStories");
    const QAbstractItemModel* rows = table->model();
    for (int r = 0; r < rows->rowCount(); ++r) {
        if (rows->index(r, StoryTableModel::FileColumn).data().toString() == file) {
            table->selectionModel()->setCurrentIndex(
                rows->index(r, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        }
    }
}

// The Story Library on a copy of tests/fixtures/library's theme folders, shown, active and done
// reading, for the tests of what the library changes in those files.
struct FixtureLibraryTest : ::testing::Test {
    TempFolder game;
    RecordingMessageBoxes messages;
    std::unique_ptr<StoryLibrary> library;

    FixtureLibraryTest() {
        namespace fs = std::filesystem;
        fs::copy(fs::path(YARNLOOM_FIXTURES) / "library" / "Themes", game.path() / "Themes",
                 fs::copy_options::recursive);
        library = std::make_unique<StoryLibrary>(messages);
        library->setGameFolder(game.folder(), NativeSeparator);
        library->show();
        library->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(library.get()));
        waitForReading();
    }

    void waitForReading() const {
        ASSERT_TRUE(QTest::qWaitFor([&] { return !library->reading(); }, 10'000));
    }
};

// The main window on a copy of tests/fixtures/library's game folder, and the library beside it.
struct LibraryBesideEditorTest : MainWindowTest {
    LibraryBesideEditorTest() {
        namespace fs = std::filesystem;
        fs::copy(fs::path(YARNLOOM_FIXTURES) / "library" / "Themes",
                 fs::path(game.path().toStdString()) / "Themes", fs::copy_options::recursive);
    }

    // The library as Ctrl+L shows it beside the editor, read to the end.
    StoryLibrary& showLibrary(frmMain& w) {
        control<QLineEdit>(w, "txtDirectory")->setText(game.path());
        control<QLineEdit>(w, "txtStoryTitle")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_L, Qt::ControlModifier);
        StoryLibrary* shown = nullptr;
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<StoryLibrary*>(each); found && found->isVisible()) {
                shown = found;
            }
        }
        EXPECT_NE(shown, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !shown->reading(); }, 10'000));
        return *shown;
    }

    // As the editor names it: the game folder as typed, then the theme folder in the host's
    // separators.
    std::string firaxis() const {
        return game.path().toStdString() + Sep + "Themes" + Sep + "Firaxis" + Sep;
    }
};

} // namespace yarnloom::testing
