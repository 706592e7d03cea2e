// The lines' CSV: what goes out to a reviewer, and what comes back changed.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "story/csv.h"
#include "story/line_reader.h"
#include "story/lines_csv.h"
#include "story/story_text.h"

namespace yarnloom {
namespace {

Story smallStory() {
    Story story;
    story.StoryTitle = "Rainy Day";
    story.AuthorName = "Course Crew";
    story.StoryLines(1, 1) = "Looks like rain, again.";
    story.StoryLines(1, 2) = "Good thing we brought \"umbrellas\".";
    story.StoryLines(1, 3) = "I hate rain.";
    story.StoryLines(2, 1) = "Clubhouse?";
    story.StoryLines(2, 2) = "Yes.";
    story.StoryLines(2, 4) = "Later.";
    return story;
}

TEST(LinesCsvTest, WritesOneRowPerLineThatHoldsText) {
    // The themes are joined with a comma and so need quotes, as does a text with a comma; quotes
    // inside a text are doubled. New Text is left empty for the reviewer, hence the comma that
    // ends each row.
    const std::string csv =
        linesCsv({{"GMSOOFMNRainy Day.txt", {"Standard", "The Sims"}, smallStory()}});
    // The byte order mark is a literal of its own because the F of File is a hex digit and would
    // be read into the escape.
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "File,Themes,Title,Author,Part,Line,Id,Text,New Text\r\n"
                   "GMSOOFMNRainy Day.txt,\"Standard, The Sims\",Rainy Day,Course Crew,1,"
                   "Statement,GMSOOFMNRainy Day.txt:1:1,\"Looks like rain, again.\",\r\n"
                   "GMSOOFMNRainy Day.txt,\"Standard, The Sims\",Rainy Day,Course Crew,1,"
                   "Correct Response,GMSOOFMNRainy Day.txt:1:2,"
                   "\"Good thing we brought \"\"umbrellas\"\".\",\r\n"
                   "GMSOOFMNRainy Day.txt,\"Standard, The Sims\",Rainy Day,Course Crew,1,"
                   "Wrong Response 1,GMSOOFMNRainy Day.txt:1:3,I hate rain.,\r\n"
                   "GMSOOFMNRainy Day.txt,\"Standard, The Sims\",Rainy Day,Course Crew,2,"
                   "Statement,GMSOOFMNRainy Day.txt:2:1,Clubhouse?,\r\n"
                   "GMSOOFMNRainy Day.txt,\"Standard, The Sims\",Rainy Day,Course Crew,2,"
                   "Correct Response,GMSOOFMNRainy Day.txt:2:2,Yes.,\r\n"
                   "GMSOOFMNRainy Day.txt,\"Standard, The Sims\",Rainy Day,Course Crew,2,"
                   "Wrong Response 2,GMSOOFMNRainy Day.txt:2:4,Later.,\r\n");
    // The rows read back as written, captions and cells alike.
    const auto rows = parseCsv(csv);
    // One row of captions and six filled lines. The test has to stop here on a mismatch, since the
    // next checks index into the rows.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[2][7], "Good thing we brought \"umbrellas\".");
    EXPECT_EQ(rows[2][8], "");
}

TEST(LinesCsvTest, IdsNameOneLineOfOneFile) {
    EXPECT_EQ(lineId("A B.txt", 3, 6), "A B.txt:3:6");
    EXPECT_EQ(parseLineId("A B.txt:3:6"), (LineAddress{"A B.txt", 3, 6}));
    EXPECT_EQ(parseLineId("x#1.txt:4:1"), (LineAddress{"x#1.txt", 4, 1}));
    // A part runs from 1 to 4 and a line from 1 to 6. The file name must be present and hold no
    // colon, which separates the fields.
    for (const char* id : {"", "A.txt", "A.txt:0:1", "A.txt:5:1", "A.txt:1:7", "A.txt:1:", ":1:1",
                           "a:b.txt:1:1", "A.txt:12:1", "A.txt-1-1"}) {
        EXPECT_FALSE(parseLineId(id)) << id;
    }
}

// A reviewed CSV of the small story, as a spreadsheet saves it back: semicolons, LF, no mark.
std::string reviewedRow(const std::string& id, const std::string& text,
                        const std::string& newText) {
    // The cells go in unquoted, so a text with a line break needs a row written by hand. The File
    // cell is just f: a row finds its story by the name inside the id.
    return "f;t;Rainy Day;Course Crew;1;x;" + id + ";" + text + ";" + newText + "\n";
}

TEST(LinesCsvTest, ReviewKeepsChangedRowsAndRefusesTheOthersWithTheirReason) {
    const Story story = smallStory();
    // A null pointer tells the review that no story has the name. Otherwise it gets a pointer to
    // the local story, which has to outlive the call.
    const CurrentStory current = [&](std::string_view name) -> const Story* {
        return name == "R.txt" ? &story : nullptr;
    };
    // The captions are row 1, and a quoted line break does not start a new row, so 8 is followed
    // by 9. Rows 3 and 4 ask for nothing and appear in neither list. Row 11 loses to row 2, which
    // was accepted first; row 12 is accepted although row 7 names the same line, because a refused
    // row does not claim it.
    const std::string csv =
        "File;Themes;Title;Author;Part;Line;Id;Text;New Text\n" +
        reviewedRow("R.txt:1:3", "I hate rain.", "I love rain.") +          // 2: a change
        reviewedRow("R.txt:2:2", "Yes.", "") +                              // no change asked
        reviewedRow("R.txt:2:1", "Clubhouse?", "Clubhouse?") +              // the same text
        reviewedRow("Q.txt:1:1", "Looks", "Look") +                         // 5: no story
        reviewedRow("R.txt:9:1", "Clubhouse?", "Club?") +                   // 6: no line
        reviewedRow("R.txt:2:4", "Later!", "Soon.") +                       // 7: changed since
        "f;t;T;A;1;x;R.txt:2:1;Clubhouse?;\"Club\nhouse?\"\n" +             // 8: line break
        reviewedRow("R.txt:1:1", "Looks like rain, again.", "   ") +        // 9: blanks
        reviewedRow("R.txt:2:2", "Yes.", "Oui \xE2\x82\xAC \xE2\x9C\x93") + // 10: no code page
        reviewedRow("R.txt:1:3", "I hate rain.", "I like rain.") +          // 11: same line
        reviewedRow("R.txt:2:4", "Later.", "Caf\xC3\xA9 \xE2\x82\xAC?");    // 12: a change
    const LinesReview review = reviewLinesCsv(csv, current);
    ASSERT_EQ(review.changes.size(), 2u);
    EXPECT_EQ(review.changes[0].row, 2);
    EXPECT_EQ(review.changes[0].address, (LineAddress{"R.txt", 1, 3}));
    EXPECT_EQ(review.changes[0].text, "I hate rain.");
    EXPECT_EQ(review.changes[0].newText, "I love rain.");
    EXPECT_EQ(review.changes[1].row, 12);
    EXPECT_EQ(review.changes[1].newText, "Caf\xC3\xA9 \xE2\x82\xAC?");

    std::map<long long, std::string> reasons;
    for (const RefusedLine& refused : review.refused) {
        reasons[refused.row] = refused.reason;
    }
    EXPECT_EQ(reasons, (std::map<long long, std::string>{
                           {5, "No story has the file name Q.txt"},
                           {6, "The id names no line of a story"},
                           {7, "The line has changed since it was exported"},
                           {8, "The new text holds a line break"},
                           {9, "The new text is blanks only"},
                           {10, "The new text holds a character the game's code page cannot hold"},
                           {11, "Row 2 changes the same line"}}));
}

TEST(LinesCsvTest, ReviewNeedsTheColumnsByTheirCaptions) {
    const CurrentStory none = [](std::string_view) -> const Story* { return nullptr; };
    // A missing column or an open quote makes the whole review throw, unlike a bad row, which is
    // refused while the others go on.
    EXPECT_THROW(reviewLinesCsv("", none), Error);
    EXPECT_THROW(reviewLinesCsv("Id,Text\r\nR.txt:1:1,a\r\n", none), Error);
    EXPECT_THROW(reviewLinesCsv("Id,Text,New Text\r\n\"open", none), CsvError);
    // Columns in another order are found by their captions.
    Story story;
    story.StoryLines(1, 1) = "Hi.";
    const CurrentStory one = [&](std::string_view) -> const Story* { return &story; };
    const LinesReview review = reviewLinesCsv("New Text,Id,Text\r\nHello.,R.txt:1:1,Hi.\r\n", one);
    ASSERT_EQ(review.changes.size(), 1u);
    EXPECT_EQ(review.changes[0].newText, "Hello.");
}

// Reads the bytes as a story just to get the record of its file lines. withReviewedLines takes
// that record beside the bytes, so both have to come from the same text.
std::vector<StoryFileLine> linesOf(const std::string& bytes) {
    Story story;
    std::vector<StoryFileLine> lines;
    TextLineReader reader(bytes);
    ReadStoryText(story, reader, &lines);
    return lines;
}

// A reviewed line of x.txt, made one member at a time: GCC 12 at -O2 warns falsely of an
// uninitialised string in a braced list of these.
ReviewedLine reviewed(long long row, int part, int line, const char* text, const char* newText) {
    ReviewedLine change;
    change.row = row;
    change.address.fileName = std::string("x.txt");
    change.address.part = part;
    change.address.line = line;
    change.text = std::string(text);
    change.newText = std::string(newText);
    return change;
}

TEST(LinesCsvTest, ChangedLinesAreTheOnlyBytesThatChange) {
    // Hand-made: LF line ends, blanks around a statement, an extra empty line, a tab.
    const std::string bytes = " Title\n - Me\n\n  Ready?  \n Yes.\n No\tway.\n\n\nB\n C\n D\n\n"
                              "E\n F\n G\n\nH\n I\n J  \n";
    // The old texts are given without the blanks around them. In the file, leading blanks stay and
    // trailing ones go: the ten bytes of the Ready? line become six, two blanks and Set?. The
    // accented letter goes in as two UTF-8 bytes and is written as the single byte E9.
    const std::vector<ReviewedLine> changes = {reviewed(2, 1, 1, "Ready?", "Set?"),
                                               reviewed(3, 1, 3, "No\tway.", "No caf\xC3\xA9."),
                                               reviewed(4, 4, 3, "J", "K")};
    EXPECT_EQ(
        withReviewedLines(bytes, linesOf(bytes), changes),
        " Title\n - Me\n\n  Set?\n Yes.\n No caf\xE9.\n\n\nB\n C\n D\n\nE\n F\n G\n\nH\n I\n K\n");
    // The file's own CR LF stays too.
    const std::string crlf = " T\r\n\r\nA\r\n B\r\n C\r\n\r\nD\r\n E\r\n F\r\n\r\nG\r\n H\r\n I\r\n"
                             "\r\nJ\r\n K\r\n L\r\n\r\n*** Made with Kesmor's Yarnloom ***\r\n";
    EXPECT_EQ(withReviewedLines(crlf, linesOf(crlf), {reviewed(2, 3, 2, "H", "Hm.")}),
              " T\r\n\r\nA\r\n B\r\n C\r\n\r\nD\r\n E\r\n F\r\n\r\nG\r\n Hm.\r\n I\r\n"
              "\r\nJ\r\n K\r\n L\r\n\r\n*** Made with Kesmor's Yarnloom ***\r\n");
    // A line that changed, or one the file does not hold, changes nothing.
    EXPECT_THROW(withReviewedLines(crlf, linesOf(crlf), {reviewed(2, 3, 2, "I", "Hm.")}), Error);
    EXPECT_THROW(withReviewedLines(crlf, linesOf(crlf), {reviewed(2, 3, 5, "", "Hm.")}), Error);
}

} // namespace
} // namespace yarnloom
