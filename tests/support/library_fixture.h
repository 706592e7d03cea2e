#pragma once

#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "settings/settings.h"
#include "support/files.h"
#include "support/recording_message_boxes.h"
#include "ui/library/story_library.h"

namespace yarnloom::testing {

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

} // namespace yarnloom::testing
