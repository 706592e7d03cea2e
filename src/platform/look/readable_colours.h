#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace yarnloom {

// Contrast as WCAG 2 measures it: relative luminance from the sRGB components, and the ratio
// (lighter + 0.05) / (darker + 0.05), from 1 (the same) to 21 (black on white). Alpha is ignored.
double relativeLuminance(const QColor& colour);
double contrastRatio(const QColor& a, const QColor& b);

// What WCAG asks of normal text (AA), and of a mark that is no text, such as an underline.
constexpr double TextContrast = 4.5;
constexpr double MarkContrast = 3.0;

// The colour of text on a fixed design background: the system's text colour while it reads
// there (TextContrast), else black, so a dark desktop theme's near-white text never lands on the
// design's light fills.
QColor readableTextColour(const QColor& system, const QColor& background);

// The fill that marks a cell of a table (a line that differs, a combination with no story): the
// selection's colour made lighter, and a text colour that reads on it (the palette's text
// colour where it does, as on a light desktop; else black).
struct MarkedCell {
    QColor fill;
    QColor text;
};
MarkedCell markedCellColours(const QPalette& palette);

// The spelling underline on background: red, the usual colour, wherever it stands out
// (MarkContrast); else a darker red, then yellow, white and black, the first that does.
QColor visibleUnderlineColour(const QColor& background);

// Applies readableTextColour to every child control of window whose form gives it a background
// colour of its own (Window, Base or Button) while its text colour for that background is left to
// the system: in every colour group, so disabled text follows the same rule. Text colours the
// form sets itself are the design's and stay as they are.
void keepTextReadable(QWidget& window);

} // namespace yarnloom
