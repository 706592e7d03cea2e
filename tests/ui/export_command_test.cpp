// The exports without a window: yarnloom --export-pdf and --export-lines, run as a user runs them
// with no display, their PDF read back through pdftotext.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "check/checker.h"
#include "settings/lines_stories.h"
#include "story/csv.h"
#include "story/open_story_file.h"
#include "support/files.h"
#include "support/run_program.h"

namespace yarnloom {
namespace {

const std::string Program = YARNLOOM_PROGRAM;
const std::string Examples = std::string(YARNLOOM_SOURCE_DIR) + "/examples/";
const std::string Fixtures = YARNLOOM_FIXTURES;

// No display of any kind, as on a server.
const std::vector<std::string> NoDisplay = {
    "env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM"};

std::vector<std::string> exampleFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(Examples)) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path().string());
        }
    }
    // directory_iterator gives the entries in no fixed order. The PDF is checked for its stories
    // in argument order and for its joined titles in one exact order, so the list is sorted by
    // path.
    std::sort(files.begin(), files.end());
    return files;
}

// The text of a PDF (or of one page of it), its runs of white space made one blank.
std::string pdfText(const testing::TempFolder& folder, const std::string& pdf, int page = 0) {
    std::vector<std::string> args;
    // Page 0 stands for the whole PDF; a positive number is passed as first and last page alike,
    // which picks out that one page.
    if (page > 0) {
        args = {"-f", std::to_string(page), "-l", std::to_string(page)};
    }
    args.insert(args.end(), {pdf, "-"});
    const testing::ProgramRun run = testing::runProgram(folder.path(), "pdftotext", args);
    EXPECT_EQ(run.status, 0) << run.err;
    std::string text;
    // A text the PDF wraps over two rows comes out with a line break inside, so each run of white
    // space shrinks to one blank and leading ones vanish: "\n Lost \n Ball" becomes "Lost Ball".
    // The searches can then use the text as the story holds it.
    for (const char c : run.out) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (!blank) {
            text += c;
        } else if (!text.empty() && text.back() != ' ') {
            text += ' ';
        }
    }
    return text;
}

int pdfPages(const testing::TempFolder& folder, const std::string& pdf) {
    const testing::ProgramRun run = testing::runProgram(folder.path(), "pdfinfo", {pdf});
    const std::size_t at = run.out.find("Pages:");
    // The number follows the six characters of "Pages:", and stoi skips the blanks before it.
    // Without that label the result is 0, which fails the lower bounds the tests set on it.
    return at == std::string::npos ? 0 : std::stoi(run.out.substr(at + 6));
}

// Each text, in this order, in what pdftotext gives.
void expectInOrder(const std::string& text, const std::vector<std::string>& texts) {
    // The search goes on after the end of each match, so a text expected twice must occur twice. A
    // miss ends this function but not the test that called it.
    std::size_t from = 0;
    for (const std::string& expected : texts) {
        const std::size_t at = text.find(expected, from);
        ASSERT_NE(at, std::string::npos) << "not found in order: " << expected;
        from = at + expected.size();
    }
}

std::vector<std::string> storyTexts(const Story& story) {
    std::vector<std::string> texts = {story.StoryTitle, story.AuthorName};
    for (int part = 1; part <= PartCount; ++part) {
        texts.push_back("Part " + std::to_string(part));
        for (int line = 1; line <= LinesPerPart; ++line) {
            const std::string& text = story.StoryLines(part, line);
            if (!text.empty()) {
                texts.push_back(text + (line == 1   ? ""
                                        : line == 2 ? " \u2014 moves on"
                                                    : " \u2014 on hold"));
            }
        }
    }
    return texts;
}

TEST(ExportCommandTest, PdfOfTheExamplesHoldsEveryLineInOrderWithoutADisplay) {
    testing::TempFolder folder;
    const std::string pdf = folder.folder() + "proof.pdf";
    std::vector<std::string> args = {"--export-pdf", pdf};
    const std::vector<std::string> files = exampleFiles();
    args.insert(args.end(), files.begin(), files.end());
    const testing::ProgramRun run = testing::runProgram(folder.path(), Program, args, NoDisplay);
    ASSERT_EQ(run.status, 0) << run.err;

    std::vector<std::string> texts;
    for (const std::string& file : files) {
        const OpenedStory opened = OpenStoryFile(file);
        const std::vector<std::string> story = storyTexts(opened.story);
        texts.insert(texts.end(), story.begin(), story.end());
        texts.push_back("File: " + std::filesystem::path(file).filename().string());
    }
    expectInOrder(pdfText(folder, pdf), texts);
    // One story a page at the least, each from a page of its own.
    EXPECT_GE(pdfPages(folder, pdf), static_cast<int>(files.size()));

    // Title and author in the metadata, every font embedded.
    const testing::ProgramRun info = testing::runProgram(folder.path(), "pdfinfo", {pdf});
    EXPECT_NE(info.out.find("Double Bogey Blues; Lost Ball; The Missing Putter"), std::string::npos)
        << info.out;
    const testing::ProgramRun meta = testing::runProgram(folder.path(), "pdfinfo", {"-meta", pdf});
    // The literal is broken after \xA9 because a hex escape takes in every hex digit that follows,
    // and the e of the name would become part of it.
    EXPECT_NE(meta.out.find("<rdf:li>Ren\xC3\xA9"
                            "e Marchand</rdf:li>"),
              std::string::npos)
        << meta.out;
    const testing::ProgramRun fonts = testing::runProgram(folder.path(), "pdffonts", {pdf});
    std::size_t fontLines = 0;
    // The font rows begin on the line after the rule of dashes that closes the heading of
    // pdffonts.
    std::size_t start = fonts.out.find('\n', fonts.out.find("----")) + 1;
    while (start < fonts.out.size()) {
        const std::size_t end = fonts.out.find('\n', start);
        const std::string line = fonts.out.substr(start, end - start);
        if (!line.empty()) {
            ++fontLines;
            EXPECT_NE(line.find(" yes "), std::string::npos) << "not embedded: " << line;
        }
        start = end == std::string::npos ? fonts.out.size() : end + 1;
    }
    // Without a single row the loop would have checked nothing.
    EXPECT_GT(fontLines, 0u);
}

TEST(ExportCommandTest, APartIsNeverSplitOverTwoPages) {
    testing::TempFolder folder;
    // Four parts of five long lines: about two parts fill a page, so breaks must fall between.
    std::string text = " Long Lines\r\n\r\n";
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= 5; ++line) {
            // Each line carries its own start and end marks, such as Start2x3 and End2x3, around
            // sixty filler words, so the text of a page shows which lines begin and end on it.
            text += line == 1 ? "" : " ";
            text += "Start" + std::to_string(part) + "x" + std::to_string(line);
            for (int n = 0; n < 60; ++n) {
                text += " fairway";
            }
            text += " End" + std::to_string(part) + "x" + std::to_string(line) + "\r\n";
        }
        text += "\r\n";
    }
    const std::string story = folder.file("GMSOOFMNLong Lines.txt", text);
    const std::string pdf = folder.folder() + "long.pdf";
    const testing::ProgramRun run =
        testing::runProgram(folder.path(), Program, {"--export-pdf", pdf, story}, NoDisplay);
    ASSERT_EQ(run.status, 0) << run.err;
    const int pages = pdfPages(folder, pdf);
    // On a single page no part could be split, and the loop would prove nothing.
    ASSERT_GE(pages, 2);
    int partsSeen = 0;
    for (int page = 1; page <= pages; ++page) {
        const std::string onPage = pdfText(folder, pdf, page);
        for (int part = 1; part <= PartCount; ++part) {
            const std::string first = "Start" + std::to_string(part) + "x1 ";
            const std::string last = "End" + std::to_string(part) + "x5";
            const bool starts = onPage.find(first) != std::string::npos;
            EXPECT_EQ(starts, onPage.find(last) != std::string::npos)
                << "part " << part << " split at page " << page;
            partsSeen += starts;
        }
    }
    // Two missing marks also count as equal above, so the starts are added up: text lost from the
    // PDF would leave the sum short.
    EXPECT_EQ(partsSeen, PartCount);
}

TEST(ExportCommandTest, AFileThatDoesNotOpenIsNamedAndTheOthersAreStillWritten) {
    testing::TempFolder folder;
    const std::string pdf = folder.folder() + "proof.pdf";
    const std::string missing = folder.folder() + "GMSOOFMNGone.txt";
    const std::string good = Examples + "GMSOOFMNLost Ball.txt";
    // The missing file comes first, so the run has to go on past it to reach the good one. It ends
    // with status 1 although the PDF is written.
    const testing::ProgramRun run = testing::runProgram(
        folder.path(), Program, {"--export-pdf", pdf, missing, good}, NoDisplay);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(missing), std::string::npos) << run.err;
    expectInOrder(pdfText(folder, pdf), {"Lost Ball", "Par saved after all that!"});

    // The lines of the fixture folder: the files that open, the others named.
    const std::string csv = folder.folder() + "lines.csv";
    const std::string game = Fixtures + "/library";
    const testing::ProgramRun lines =
        testing::runProgram(folder.path(), Program, {"--export-lines", csv, game}, NoDisplay);
    EXPECT_EQ(lines.status, 1);
    EXPECT_NE(lines.err.find("GMSOXFXNWrong Age.txt: the file name does not decode"),
              std::string::npos)
        << lines.err;
    EXPECT_NE(lines.err.find("GMSOOFMNThree Parts.txt: the file ends too early"),
              std::string::npos);
    // The expected bytes are built from the same folder by calling the CSV functions directly, so
    // this compares the command with them and not with a fixed text.
    EXPECT_EQ(testing::readWholeFile(csv), linesCsv(gatherStories(findStoryFiles(game)).stories));
}

TEST(ExportCommandTest, LinesOfTheExamplesAreOneRowPerLineThatHoldsText) {
    testing::TempFolder folder;
    const std::string csv = folder.folder() + "lines.csv";
    const testing::ProgramRun run =
        testing::runProgram(folder.path(), Program, {"--export-lines", csv, Examples}, NoDisplay);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string bytes = testing::readWholeFile(csv);
    ASSERT_TRUE(bytes.starts_with(Utf8Bom));
    const auto rows = parseCsv(bytes);
    std::size_t lines = 0;
    for (const std::string& file : exampleFiles()) {
        const Story story = OpenStoryFile(file).story;
        for (int part = 1; part <= PartCount; ++part) {
            for (int line = 1; line <= LinesPerPart; ++line) {
                // The comparison adds 1 for a line with text and 0 for an empty one; the row count
                // below is one higher for the heading row.
                lines += !story.StoryLines(part, line).empty();
            }
        }
    }
    EXPECT_EQ(rows.size(), lines + 1);
    for (const auto& row : rows) {
        EXPECT_EQ(row.size(), LinesCsvColumns.size());
    }
}

TEST(ExportCommandTest, WithoutAnythingToExportItIsAUsageError) {
    testing::TempFolder folder;
    for (const char* option : {"--export-pdf", "--export-lines"}) {
        const testing::ProgramRun run = testing::runProgram(
            folder.path(), Program, {option, folder.folder() + "out"}, NoDisplay);
        // Status 2 is for a call that names an output but no story, apart from the 1 of a run in
        // which some file did not open.
        EXPECT_EQ(run.status, 2) << option;
        EXPECT_NE(run.err.find("Usage: yarnloom --export-pdf"), std::string::npos);
    }
}

} // namespace
} // namespace yarnloom
