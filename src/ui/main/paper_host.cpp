// The story in the editor on paper: its proof sheet printed or as a PDF, made from the story as
// the boxes stand in the document (nothing committed, as the Play Story window takes it), and its
// words counted in the quiet line under the story boxes as the document changes.

#include <QApplication>

#include "platform/qt_text.h"
#include "settings/story_index.h"
#include "story/word_count.h"
#include "ui/main/frm_main.h"
#include "ui/paper/proof_sheet.h"
#include "ui_frm_main.h"

namespace yarnloom {

ProofStory frmMain::proofStory() const {
    const Draft draft = document_.currentDraft();
    ProofStory proof;
    proof.story.StoryLines = DraftGrid(draft);
    proof.story.StoryTitle = draft.title;
    proof.story.AuthorName = draft.author;
    proof.choices = draft.choices;
    // The name saving would give it, and the folders it would be saved into.
    proof.fileName = ComposeStoryFileName(draft.choices, draft.title);
    const StoryDocument::Ticks& ticked = document_.ticks();
    for (int theme = 0; theme < ThemeCount; ++theme) {
        if (ticked[static_cast<std::size_t>(theme)]) {
            proof.themes.push_back(ThemeName(theme));
        }
    }
    return proof;
}

void frmMain::printStory() {
    const std::vector<ProofStory> stories{proofStory()};
    previewProofSheets(this, stories);
}

void frmMain::exportPdf() {
    const QString path = askProofPdfPath(this);
    if (!path.isEmpty()) {
        exportPdfTo(path);
    }
}

bool frmMain::exportPdfTo(const QString& path) {
    QString error;
    if (!writeProofPdf(path, {proofStory()}, &error)) {
        messages_.show(toStdString(error), "Error", MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

void frmMain::connectWordCounts() {
    wordCounts_ = document_.listen([this](StoryChange) { updateWordCounts(); });
    // The line counted is the one whose box has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateWordCounts(); });
}

void frmMain::updateWordCounts() {
    const StoryGrid grid = DraftGrid(document_.currentDraft());
    const int part = document_.CurrentPart();
    QString text = QStringLiteral("Words: ");
    // The line of the story box that has the focus, if one has.
    const QWidget* focus = QApplication::focusWidget();
    if (focus == ui_->txtStatement) {
        text += QStringLiteral("line %1, ").arg(countWords(grid(part, 1)));
    }
    for (std::size_t k = 0; k < txtAnswer_.size(); ++k) {
        if (focus == txtAnswer_[k]) {
            text +=
                QStringLiteral("line %1, ").arg(countWords(grid(part, static_cast<int>(k) + 2)));
        }
    }
    text += QStringLiteral("part %1, story %2")
                .arg(countPartWords(grid, part))
                .arg(countStoryWords(grid));
    ui_->lblWords->setText(text);
}

} // namespace yarnloom
