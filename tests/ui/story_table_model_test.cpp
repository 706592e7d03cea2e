// The library's table of stories as it keeps them: each row's texts in one arena, found by the
// search as the story's own text is, and right after the rows are read again and again.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/library/story_table_model.h"

using namespace yarnloom;

namespace {

Story storyWith(const std::string& title, const std::string& author, const std::string& line) {
    Story story;
    story.StoryTitle = title;
    story.AuthorName = author;
    story.StoryLines(2, 3) = line;
    return story;
}

// A row as a reading brings it: the story in the Standard theme folder under fileName.
LibraryRow rowOf(const std::string& fileName, const Story& story) {
    LibraryRow row;
    row.fileName = fileName;
    row.copies.inTheme[0] = StoryFileStamp{static_cast<std::int64_t>(story.StoryTitle.size()), 1};
    row.summary.opens = true;
    row.summary.title = story.StoryTitle;
    row.summary.author = story.AuthorName;
    row.summary.choices = DecodeStoryFileName(fileName);
    row.summary.search = SearchText(story);
    row.summary.words = 3;
    return row;
}

QString cell(const StoryTableModel& model, int row, int column) {
    return model.index(row, column).data().toString();
}

// The rows the filter lets through for a search typed into the box.
int shownFor(StoryFilterModel& filter, const char* text) {
    filter.setSearch(QString::fromUtf8(text));
    return filter.rowCount();
}

} // namespace

// Each row finds in any letter case, the accented capitals of the code page folded too, what its
// story's own search text finds: the same answers from the table and through its filter.
TEST(StoryTableModel, TheSearchFindsInTheRowsWhatTheStoriesHold) {
    const Story stories[] = {
        storyWith("Double Bogey Blues",
                  "Ren\xC3\xA9"
                  "e Marchand",
                  "Let me buy you a caf\xC3\xA9 cr\xC3\xA8me."),
        storyWith("\xC3\x89T\xC3\x89 \xC3\x80 DEAUVILLE", "\xC5\xA0imon \xC5\xB8ves",
                  "The oak by the FAIRWAY."),
    };
    StoryTableModel model;
    model.put({rowOf("CFDPYMWGDouble Bogey Blues.txt", stories[0]),
               rowOf("GMSOOFMNEte.txt", stories[1])});
    StoryFilterModel filter;
    filter.setStories(&model);
    ASSERT_EQ(model.rowCount(), 2);
    const struct {
        const char* query;
        bool inFirst;
        bool inSecond;
    } cases[] = {
        {"", true, true},
        {"bogey", true, false},
        {"DOUBLE BOGEY", true, false},
        {"ren\xC3\xA9"
         "e",
         true, false},
        {"REN\xC3\x89"
         "E",
         true, false},
        {"caf\xC3\xA9 CR\xC3\x88ME", true, false},
        {"cafe", false, false}, // an accent is a letter of its own
        {"\xC3\xA9t\xC3\xA9 \xC3\xA0 deauville", false, true},
        {"\xC5\xA1imon \xC3\xBFves", false, true}, // the capitals of bytes 80 to 9F
        {"fairway.", false, true},
        {"e", true, true},
        {"blues\nren", false, false}, // fields stay apart
        {"\xE2\x9C\x93", false, false},
        {"?", false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        const SearchQuery query(c.query);
        const int first = model.rowOf("CFDPYMWGDouble Bogey Blues.txt");
        const int second = model.rowOf("GMSOOFMNEte.txt");
        EXPECT_EQ(model.holds(first, query), c.inFirst);
        EXPECT_EQ(model.holds(second, query), c.inSecond);
        EXPECT_EQ(SearchText(stories[0]).contains(query), c.inFirst);
        EXPECT_EQ(SearchText(stories[1]).contains(query), c.inSecond);
        EXPECT_EQ(shownFor(filter, c.query), int{c.inFirst} + int{c.inSecond});
    }
    const StoryRow row = model.row(model.rowOf("GMSOOFMNEte.txt"));
    EXPECT_EQ(row.fileName, "GMSOOFMNEte.txt");
    EXPECT_EQ(row.title, "\xC3\x89T\xC3\x89 \xC3\x80 DEAUVILLE");
    EXPECT_EQ(row.author, "\xC5\xA0imon \xC5\xB8ves");
    EXPECT_EQ(row.failure, "");
    EXPECT_TRUE(row.opens);
    EXPECT_EQ(row.themes, 1u);
    EXPECT_EQ(row.firstTheme(), 0);
    EXPECT_EQ(row.choices, DecodeStoryFileName("GMSOOFMNEte.txt"));
}

// A story read again (rewritten in place on the disk) shows its new texts in its row, and the
// search finds its new text and no longer its old one.
TEST(StoryTableModel, AStoryReadAgainShowsItsNewTextAndNotItsOld) {
    StoryTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    StoryFilterModel filter;
    filter.setStories(&model);
    model.sort(StoryTableModel::TitleColumn);
    model.put({rowOf("GMSOOFMNLost Ball.txt", storyWith("Lost Ball", "Crew", "Under the oak.")),
               rowOf("LMSAYFMNTee Time.txt", storyWith("Tee Time", "Crew", "At dawn."))});
    EXPECT_EQ(shownFor(filter, "oak"), 1);
    model.put({rowOf("GMSOOFMNLost Ball.txt",
                     storyWith("Zero Balls Found", "Another Crew", "Under the elm."))});
    ASSERT_EQ(model.rowCount(), 2);
    const int row = model.rowOf("GMSOOFMNLost Ball.txt");
    EXPECT_EQ(row, 1) << "sorted by its new title";
    EXPECT_EQ(cell(model, row, StoryTableModel::TitleColumn), "Zero Balls Found");
    EXPECT_EQ(cell(model, row, StoryTableModel::AuthorColumn), "Another Crew");
    EXPECT_EQ(cell(model, row, StoryTableModel::FileColumn), "GMSOOFMNLost Ball.txt");
    EXPECT_EQ(shownFor(filter, "oak"), 0);
    EXPECT_EQ(shownFor(filter, "elm"), 1);
    EXPECT_EQ(shownFor(filter, "another crew"), 1);
    EXPECT_EQ(cell(model, model.rowOf("LMSAYFMNTee Time.txt"), StoryTableModel::TitleColumn),
              "Tee Time");
}

// Read again many times over, some stories going and coming back between the readings, every row
// keeps its own texts, its place in the title order and its name's row, and the search finds
// only each story's latest text: the texts no longer used are given back as they grow many.
TEST(StoryTableModel, EveryRowKeepsItsTextsAcrossManyReadingsAgain) {
    StoryTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.sort(StoryTableModel::TitleColumn);
    constexpr int Stories = 300;
    const auto name = [](int n) { return "GMSOOFMNStory " + std::to_string(n) + ".txt"; };
    const auto title = [](int round, int n) {
        // Titles sort apart from names: the last story first.
        return "Title " + std::to_string(900 - n) + " of round " + std::to_string(round);
    };
    // A long line, so that a few readings leave megabytes of old text.
    const auto line = [](int round, int n) {
        return std::string(4000, 'x') + " word" + std::to_string(round) + "r" + std::to_string(n);
    };
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE(round);
        std::vector<LibraryRow> rows;
        for (int n = 0; n < Stories; ++n) {
            rows.push_back(rowOf(name(n), storyWith(title(round, n), "Crew", line(round, n))));
        }
        // In another order than the names'.
        std::reverse(rows.begin(), rows.begin() + Stories / 2);
        model.put(rows);
        ASSERT_EQ(model.rowCount(), Stories);
        for (int n = 0; n < Stories; ++n) {
            const int row = model.rowOf(name(n));
            ASSERT_EQ(row, Stories - 1 - n) << n;
            const StoryRow story = model.row(row);
            ASSERT_EQ(story.fileName, name(n));
            ASSERT_EQ(story.title, title(round, n));
            ASSERT_EQ(story.author, "Crew");
            ASSERT_TRUE(model.holds(row, SearchQuery(line(round, n).substr(3990))));
            if (round > 0) {
                ASSERT_FALSE(model.holds(row, SearchQuery(line(round - 1, n).substr(3990))));
            }
        }
        // Every third story goes, as when its file is deleted; the next reading brings it back.
        std::vector<std::string> gone;
        for (int n = 0; n < Stories; n += 3) {
            gone.push_back(name(n));
        }
        model.remove(gone);
        ASSERT_EQ(model.rowCount(), Stories - static_cast<int>(gone.size()));
        for (int n = 0; n < Stories; ++n) {
            const int row = model.rowOf(name(n));
            if (n % 3 == 0) {
                ASSERT_EQ(row, -1) << n;
            } else {
                ASSERT_EQ(model.row(row).fileName, name(n));
                ASSERT_EQ(model.row(row).title, title(round, n));
            }
        }
    }
}
