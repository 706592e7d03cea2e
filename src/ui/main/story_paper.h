#pragma once

#include <QString>

#include "document/story_document.h"
#include "platform/widgets/message_box.h"
#include "ui/paper/proof_sheet.h"

class QWidget;

namespace yarnloom {

// The story in the editor on paper, as the document holds it with the boxes of the part on show
// (nothing committed, as the Play Story window takes it): its proof sheet, named as saving would
// name the file, with the theme folders it would be saved into.
ProofStory proofStoryOf(const StoryDocument& document);
// The proof sheet in a print preview over parent.
void printStory(QWidget* parent, const StoryDocument& document);
// The proof sheet as a PDF to a file asked for; false when the file could not be written (a box
// said why).
void exportStoryPdf(QWidget* parent, const StoryDocument& document, MessageBoxes& messages);
// Its box opens over window.
bool exportStoryPdfTo(QWidget* window, const QString& path, const StoryDocument& document,
                      MessageBoxes& messages);

} // namespace yarnloom
