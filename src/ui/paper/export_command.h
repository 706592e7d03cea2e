#pragma once

#include <optional>

namespace yarnloom {

// The exports that run without a window, as the first argument asks for them:
//   yarnloom --export-pdf OUT.pdf STORY_FILE...   the stories' proof sheets as one PDF
//   yarnloom --export-lines OUT.csv PATH...       every line of the stories as a CSV, a PATH a
//                                                 story file or a folder searched at any depth
// Runs the export and gives its exit status: 0 when every file opened, 1 when any did not (each
// named on stderr; the others are still written), 2 for a usage error or an output that cannot be
// written. Nothing when the arguments ask for no export, and the editor is to start. Needs no
// display: the PDF is made on Qt's offscreen platform.
std::optional<int> runExportCommand(int argc, char** argv);

} // namespace yarnloom
