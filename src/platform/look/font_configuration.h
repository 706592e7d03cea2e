#pragma once

namespace yarnloom {

// The system's font configuration (fontconfig's files and caches, read once per process) takes
// some milliseconds to read, and the main window's first text waits for it. Started first thing,
// on a thread of its own, it is read while the application starts and the window is built;
// fontconfig keeps one configuration per process and takes whichever load finishes first, so a
// text laid out before it is ready only does the same work again. Where Qt does not use
// fontconfig (Windows) both do nothing.
void startReadingFontConfiguration();

// Waits for the reading started above, if any, so that the first text does not read the
// configuration a second time beside it. At most one thread waits; later calls return at once.
void awaitFontConfiguration();

} // namespace yarnloom
