// The library on paper and in a spreadsheet: the proof sheets of the stories printed or as a
// PDF, their lines as a CSV, and a reviewed CSV's changes read back as one step of the history.

#include <QFileDialog>

#include <map>
#include <optional>

#include "platform/qt_text.h"
#include "settings/settings.h"
#include "story/errors.h"
#include "story/file_copy.h"
#include "story/files.h"
#include "story/open_story_file.h"
#include "story/story_summary.h"
#include "ui/library/reviewed_lines_view.h"
#include "ui/library/story_library.h"
#include "ui/paper/proof_sheet.h"

namespace yarnloom {
namespace {

// Theme names come out in index order, from 0 to ThemeCount - 1, whatever order the story's copies
// were found in.
std::vector<std::string> themesOf(const StoryRow& story) {
    std::vector<std::string> themes;
    for (int theme = 0; theme < ThemeCount; ++theme) {
        if (story.inTheme(theme)) {
            themes.push_back(ThemeName(theme));
        }
    }
    return themes;
}

} // namespace

// With nothing selected, the rows shown are taken in the filter's order, so paper and CSV follow
// the table as it is sorted. Each is mapped back to its row in model_, because proofStories passes
// the numbers to model_.row and model_.path: the first row on screen may well be row 7 of the
// model.
std::vector<int> StoryLibrary::paperRows() const {
    std::vector<int> rows = selectedRows();
    if (rows.empty()) {
        for (int row = 0; row < filter_.rowCount(); ++row) {
            rows.push_back(filter_.mapToSource(filter_.index(row, 0)).row());
        }
    }
    return rows;
}

// A story that does not open is left out and the loop goes on, so the result can be shorter than
// rows. What went wrong is appended to failed, which the caller passes to reportUnread. Only
// OpenStoryError is handled here; any other exception ends the whole run.
std::vector<ProofStory> StoryLibrary::proofStories(const std::vector<int>& rows,
                                                   std::string& failed) const {
    std::vector<ProofStory> stories;
    for (const int row : rows) {
        const StoryRow story = model_.row(row);
        const std::string fileName(story.fileName);
        try {
            OpenedStory opened = OpenStoryFile(model_.path(row));
            stories.push_back({std::move(opened.story), opened.choices, fileName, themesOf(story)});
        } catch (const OpenStoryError& error) {
            // Each entry starts with its own line break, so the list can follow a heading
            // directly: two failures read "\rA.txt: reason\rB.txt: reason". A failure in the File
            // step keeps the error's own text, the other steps are worded by openFailureText.
            failed += "\r" + fileName + ": " +
                      (error.step() == OpenStoryError::Step::File ? std::string(error.what())
                                                                  : openFailureText(error));
        }
    }
    return stories;
}

// Callers need not check first: an empty text shows nothing.
void StoryLibrary::reportUnread(const std::string& failed) {
    if (!failed.empty()) {
        messages_.show(this, "These stories could not be read and were left out:" + failed,
                       MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

void StoryLibrary::printStories() {
    std::string failed;
    const std::vector<ProofStory> stories = proofStories(paperRows(), failed);
    // Reported before the empty check, so that a run in which no file opened still says why before
    // it ends without a preview.
    reportUnread(failed);
    if (stories.empty()) {
        return;
    }
    previewProofSheets(this, stories);
}

void StoryLibrary::exportPdf() {
    const QString path = askProofPdfPath(this);
    if (!path.isEmpty()) {
        exportPdfTo(path);
    }
}

// True means that the PDF was written, even if some stories were left out as unreadable. No story
// at all or a failed write gives false.
bool StoryLibrary::exportPdfTo(const QString& path) {
    std::string failed;
    const std::vector<ProofStory> stories = proofStories(paperRows(), failed);
    reportUnread(failed);
    if (stories.empty()) {
        return false;
    }
    QString error;
    if (!writeProofPdf(path, stories, &error)) {
        messages_.show(this, toStdString(error), MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void StoryLibrary::exportLines() {
    const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export Lines"), {},
                                                      QStringLiteral("CSV files (*.csv)"));
    if (!path.isEmpty()) {
        exportLinesTo(path);
    }
}

// Unlike printing and the PDF, this does not stop at an empty list: the file is then written with
// what linesCsv makes of no stories.
bool StoryLibrary::exportLinesTo(const QString& path) {
    std::string failed;
    std::vector<LinesCsvStory> stories;
    // The loop runs over the temporary vector that proofStories returns, which lives until the
    // loop ends, so its strings and stories can be moved out instead of copied. failed is complete
    // before the first pass.
    for (ProofStory& story : proofStories(paperRows(), failed)) {
        stories.push_back(
            {std::move(story.fileName), std::move(story.themes), std::move(story.story)});
    }
    reportUnread(failed);
    try {
        writeFileBytes(toStdString(path), linesCsv(stories));
    } catch (const Error& error) {
        messages_.show(this, error.what(), MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void StoryLibrary::importReviewedLines() {
    const QString path =
        QFileDialog::getOpenFileName(this, QStringLiteral("Import Reviewed Lines"), {},
                                     QStringLiteral("CSV files (*.csv *.txt);;All files (*)"));
    if (!path.isEmpty()) {
        importReviewedLinesFrom(path);
    }
}

// Reads the copies from disk on each call and keeps nothing. The names are for the preview only;
// applyReviewedLines makes the same test again on the bytes it is about to rewrite.
std::vector<std::string> StoryLibrary::copiesHolding(const ReviewedLine& change) const {
    std::vector<std::string> themes;
    const int row = model_.rowOf(change.address.fileName);
    // A file name the library does not know gives a negative row, which ends the loop before its
    // first pass and leaves the result empty.
    for (int theme = 0; row >= 0 && theme < ThemeCount; ++theme) {
        const std::string path = model_.path(row, theme);
        if (path.empty()) {
            continue;
        }
        try {
            if (holdsReviewedText(storyFileLines(ReadFileBytes(path, MaxStoryFileBytes)), change)) {
                themes.push_back(ThemeName(theme));
            }
        } catch (const Error&) {
            // A copy that cannot be read now is not changed.
        }
    }
    return themes;
}

void StoryLibrary::importReviewedLinesFrom(const QString& path) {
    LinesReview review;
    // The story each file name stands for now: its first copy, read once.
    std::map<std::string, std::optional<Story>, std::less<>> current;
    try {
        // The limit is 256 shifted left by 20 bits, 268,435,456 bytes or 256 MiB.
        const std::string csv = ReadFileBytes(toStdString(path), std::size_t{256} << 20);
        // The pointer returned leads into current. Later insertions do not move the entries of a
        // std::map, so a story handed out earlier stays valid while further names are looked up.
        review = reviewLinesCsv(csv, [&](std::string_view name) -> const Story* {
            auto found = current.find(name);
            if (found == current.end()) {
                std::optional<Story> story;
                if (const int row = model_.rowOf(name); row >= 0) {
                    try {
                        story = OpenStoryFile(model_.path(row)).story;
                    } catch (const OpenStoryError&) {
                        // A file that does not open holds no line to change.
                    }
                }
                // A name that is unknown or does not open is stored as an empty optional, so a CSV
                // with a hundred rows for it costs one attempt, not a hundred.
                found = current.emplace(std::string(name), std::move(story)).first;
            }
            return found->second ? &*found->second : nullptr;
        });
    } catch (const Error& error) {
        messages_.show(this, std::string(error.what()) + "\r" + toStdString(path),
                       MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    if (review.changes.empty() && review.refused.empty()) {
        messages_.show(this, "The file changes no line: its New Text column holds no other text.",
                       MessageButtons::Ok, MessageIcon::None);
        return;
    }
    std::vector<ReviewedChange> changes;
    for (ReviewedLine& line : review.changes) {
        // Both dereferences rest on a rule: a change names a file for which the lookup above
        // returned a story.
        const auto story = current.find(line.address.fileName);
        // Worked out before the line is moved into the new entry, since copiesHolding still needs
        // its address and texts.
        std::vector<std::string> files = copiesHolding(line);
        changes.push_back({std::move(line), story->second->StoryTitle, std::move(files)});
    }
    // Closing a dialog rejects it, so the ticks of an earlier preview are dropped and not applied.
    if (review_) {
        review_->close();
    }
    review_ = new ReviewedLinesView(std::move(changes), std::move(review.refused), this);
    review_->setAttribute(Qt::WA_DeleteOnClose);
    review_->setWindowModality(Qt::WindowModal);
    // show() returns at once and the answer comes through this signal. The lambda holds its own
    // copy of the pointer, so the ticks are read from the dialog that was accepted, whatever
    // review_ refers to by then.
    connect(review_, &QDialog::accepted, this,
            [this, view = review_] { applyReviewedLines(view->tickedChanges()); });
    review_->show();
}

ReviewedLinesView* StoryLibrary::reviewPreview() const {
    return review_;
}

// Changes are grouped by file name so that each copy is read and rewritten once with all its
// lines. Two ticked lines of one story with copies in two themes make two rewrites of two lines
// each, not four, and all of them go into a single step.
void StoryLibrary::applyReviewedLines(const std::vector<ReviewedLine>& changes) {
    std::map<std::string, std::vector<ReviewedLine>> byFile;
    for (const ReviewedLine& change : changes) {
        byFile[change.address.fileName].push_back(change);
    }
    FileRewrite step;
    std::string failed;
    for (const auto& [name, lines] : byFile) {
        // Looked up anew, because the library may have changed while the preview was open.
        const int row = model_.rowOf(name);
        if (row < 0) {
            failed += "\r" + name + ": no longer in the library";
            continue;
        }
        // Every copy that still holds the exported text of a line gets its new text.
        for (int theme = 0; theme < ThemeCount; ++theme) {
            const std::string path = model_.path(row, theme);
            if (path.empty()) {
                continue;
            }
            try {
                std::string before = ReadFileBytes(path, MaxStoryFileBytes);
                const std::vector<StoryFileLine> fileLines = storyFileLines(before);
                std::vector<ReviewedLine> held;
                for (const ReviewedLine& line : lines) {
                    if (holdsReviewedText(fileLines, line)) {
                        held.push_back(line);
                    }
                }
                // A copy that holds none of the exported texts stays out of the step and keeps its
                // bytes.
                if (held.empty()) {
                    continue;
                }
                // Must come before the next statement, which moves before into the step.
                std::string after = withReviewedLines(before, fileLines, held);
                step.add(ThemeFolderPath(model_.gameFolder(), model_.separator(), theme), name,
                         std::move(before), std::move(after));
            } catch (const Error& error) {
                // Named by its path, since several copies share one file name. The other copies
                // still go into the step.
                failed += "\r" + path + ": " + error.what();
            }
        }
    }
    if (!failed.empty()) {
        messages_.show(this, "These files were left as they are:" + failed, MessageButtons::Ok,
                       MessageIcon::Exclamation);
    }
    // Nothing to write, so no step is added to the history.
    if (step.empty()) {
        return;
    }
    try {
        applyStep(QStringLiteral("Import Reviewed Lines"), std::move(step));
    } catch (const Error& error) {
        messages_.show(this,
                       std::string("Import Reviewed Lines failed; every file is as it was:\r") +
                           error.what(),
                       MessageButtons::Ok, MessageIcon::Exclamation);
    }
}

} // namespace yarnloom
