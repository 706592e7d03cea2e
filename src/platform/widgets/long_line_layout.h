#pragma once

#include <QtGlobal>

class QLineEdit;

namespace yarnloom {

// A story box holds a whole line of a story file, up to 1 MiB. A line edit lays out and draws its
// whole line every time, each run of text shaped for kerning and ligatures: at a million
// characters that is about 150 ms a layout and as much again a paint. Far beyond any line a
// story of the game holds (a few hundred characters at most; the box shows sixty), a box draws
// its letters unshaped, which halves both; every box of LongLineChars or fewer looks exactly as
// it always did.
inline constexpr qsizetype LongLineChars = 10'000;

// Whether box draws its text unshaped now.
bool drawsUnshaped(const QLineEdit& box);

// Has box draw a text of length characters shaped or unshaped; called before the text is set,
// the box lays its text out once.
void fitLineLayout(QLineEdit& box, qsizetype length);

// Keeps box's drawing fitted to its text as it changes (typed, pasted or set).
void keepLineLayoutFitted(QLineEdit& box);

// Paints box, about to take a long text, at a turn of the event loop of its own: long boxes
// given their texts together (a restored draft's) are painted one a turn, each once the one
// before has been, so the window takes input between them. Until its turn the box keeps what it
// showed.
void paintInTurn(QLineEdit& box);

} // namespace yarnloom
