#pragma once

#include <QString>

#include <string>
#include <vector>

#include "story/attributes.h"
#include "story/story.h"

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace yarnloom {

// One story as its proof sheet shows it.
struct ProofStory {
    Story story;
    Choices choices{-1, -1, -1, -1, -1, -1, -1, -1};
    std::string fileName;            // without folder
    std::vector<std::string> themes; // the theme folders that hold it, by name
};

// The characters a story fits, in words: "Golf story. Character 1: Male, Married, Outgoing.
// Character 2: any gender, Single, Shy. Character 1 Older." "Don't Care" reads as "any ...".
std::string characterLine(const Choices& choices);

// Paints one proof sheet per story, each from a new page: its title, author and character line,
// each part's statement and its responses marked "moves on" or "on hold", and in small print its
// file name, theme folders and word counts. A part that fits on a page is never split over two.
// The painter is active on device.
void paintProofSheets(QPagedPaintDevice& device, QPainter& painter,
                      const std::vector<ProofStory>& stories);

// The PDF's title and author: the story's for one story, else the titles and the authors (each
// once) joined by "; ".
QString proofTitle(const std::vector<ProofStory>& stories);
QString proofAuthor(const std::vector<ProofStory>& stories);

// Writes the proof sheets as a PDF file at path (A4, the fonts embedded, the title in the
// document information and title and author in its XMP metadata). Returns false, with why in
// error, when the file cannot be written.
bool writeProofPdf(const QString& path, const std::vector<ProofStory>& stories, QString* error);

// Shows the proof sheets in a print preview over parent, from which the writer prints them.
void previewProofSheets(QWidget* parent, const std::vector<ProofStory>& stories);

// Asks where the PDF goes; empty when the writer cancels.
QString askProofPdfPath(QWidget* parent);

} // namespace yarnloom
