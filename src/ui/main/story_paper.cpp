/*
 * Turns the story being edited into a proof sheet for a print preview or a PDF. Each call builds
 * its ProofStory afresh from the const document, so the sheet shows the story as it stands at that
 * moment.
 */
#include "story_paper.h"

#include "platform/qt_text.h"
#include "settings/story_index.h"

namespace yarnloom {

ProofStory proofStoryOf(const StoryDocument& document) {
    const Draft draft = document.currentDraft();
    ProofStory proof;
    proof.story.StoryLines = DraftGrid(draft);
    proof.story.StoryTitle = draft.title;
    proof.story.AuthorName = draft.author;
    proof.choices = draft.choices;
    // The name saving would give it, and the folders it would be saved into.
    proof.fileName = ComposeStoryFileName(draft.choices, draft.title);
    const StoryDocument::Ticks& ticked = document.ticks();
    // Themes count from 0 here, while the history's tick k counts from 1: box 3 is theme 2. With
    // no ticks the list stays empty.
    for (int theme = 0; theme < ThemeCount; ++theme) {
        if (ticked[static_cast<std::size_t>(theme)]) {
            proof.themes.push_back(ThemeName(theme));
        }
    }
    return proof;
}

void printStory(QWidget* parent, const StoryDocument& document) {
    const std::vector<ProofStory> stories{proofStoryOf(document)};
    previewProofSheets(parent, stories);
}

void exportStoryPdf(QWidget* parent, const StoryDocument& document, MessageBoxes& messages) {
    const QString path = askProofPdfPath(parent);
    // An empty path writes nothing and shows no message. The result is dropped because
    // exportStoryPdfTo has already shown any error.
    if (!path.isEmpty()) {
        exportStoryPdfTo(parent, path, document, messages);
    }
}

bool exportStoryPdfTo(QWidget* window, const QString& path, const StoryDocument& document,
                      MessageBoxes& messages) {
    QString error;
    if (!writeProofPdf(path, {proofStoryOf(document)}, &error)) {
        messages.show(window, toStdString(error), MessageButtons::Ok, MessageIcon::Exclamation);
        return false;
    }
    return true;
}

} // namespace yarnloom
