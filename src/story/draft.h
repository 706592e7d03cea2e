#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <vector>

#include "attributes.h"
#include "errors.h"
#include "line_reader.h"
#include "story.h"

namespace yarnloom {

// Everything the editor holds of a story that is not saved yet, exactly as it stands: the texts
// of the title and author boxes, the eight list positions, the grid, the six story boxes (which
// may hold text not yet committed to the grid), the part on show and which theme folders are
// ticked (absent in drafts kept before the ticks were kept).
struct Draft {
    std::string savedAt; // when it was kept: UTC as "YYYY-MM-DDTHH:MM:SSZ"
    std::string title;
    std::string author;
    Choices choices{-1, -1, -1, -1, -1, -1, -1, -1};
    StoryGrid grid;
    std::array<std::string, LinesPerPart> boxes; // txtStatement, then txtAnswer(1) to (5)
    std::int16_t part = 1;
    std::optional<std::array<bool, ThemeCount>> ticks;
    bool operator==(const Draft&) const = default;
};

// The story as the editor shows it: the grid, with the part on show holding the six boxes' texts,
// which may not be committed yet.
StoryGrid DraftGrid(const Draft& draft);

// A draft file that is not one this program wrote, or is cut short.
class DraftError : public Error {
public:
    using Error::Error;
};

// The draft as the text of its file, UTF-8 with CR LF line ends: a first line naming the format,
// then one "key: value" line per field (the ticks, when the draft has them, as "ticks: 1 0 1 0"
// after the part). Values keep every character: a backslash, CR, LF and the
// other control characters are written as \\, \r, \n and \xHH, so blanks at either end and empty
// texts come back exactly.
std::string DraftText(const Draft& draft);

// The draft that DraftText wrote. Throws DraftError for anything else: another first line, a
// missing, repeated or unknown field, a bad escape, a part outside 1 to 4, a list position
// outside its list or ticks other than four 0s and 1s. A draft without ticks reads back without.
Draft ParseDraft(std::string_view text);

// The folder drafts are kept in: appDir + sep + "drafts" + sep.
std::string DraftFolder(std::string_view appDir, char sep);

// Makes folder where it is missing, with its folders, readable and writable by the user only.
// Throws FileError when it cannot be made.
void CreateDraftFolder(std::string_view folder);

// Where drafts are kept, and why not in the home.
struct DraftPlace {
    std::string folder;   // ends in the separator; empty when no folder only the user may write is
                          // to be had
    std::string distrust; // empty, or which folder of the home is not only the user's and why
};

// The home's DraftFolder when the home, its drafts folder and drafts/locks (those there) each
// belong to the user or root and nobody else may write them (a sticky bit is not enough: anyone
// could put a file or a link in a draft's place). Otherwise a folder of the program's own, made
// with mode 700 where missing: ${XDG_CACHE_HOME:-$HOME/.cache}/yarnloom/drafts/, else
// $XDG_RUNTIME_DIR/yarnloom/drafts/ (removed at log-out, so only the second choice).
DraftPlace ChooseDraftFolder(std::string_view appDir, char sep);

// The one draft file of earlier versions; each running copy now keeps a file of its own
// (DraftFileNames lists them all).
inline constexpr std::string_view DraftFileName = "draft.txt";

// The longest line a draft can hold: a field's key and a value of up to MaxLineBytes characters
// the game's code page holds, each written as at most four bytes (a control character as \xHH).
inline constexpr std::size_t MaxDraftLineBytes = 4 * MaxLineBytes + 64;

// A draft file: folder is a drafts folder (DraftFolder) ending in the separator, name has no
// folder. KeepDraftFile writes draft safely as name, creating folder when missing; throws
// FileError, and the draft kept before is then untouched. LoadDraftFile throws FileError when the
// file cannot be read, DraftError when it is no draft. RemoveDraftFile removes it, if there;
// throws FileError when it is there and stays. DiscardDraftFile moves it aside in its folder as
// "discarded-" + stamp + ".txt" (stamp e.g. "20261222-053107"), adding "-2", "-3", ... when that
// name is taken, so nothing is overwritten; returns the new name, throws FileError when it
// cannot be moved.
void KeepDraftFile(std::string_view folder, std::string_view name, const Draft& draft);
Draft LoadDraftFile(std::string_view path);
void RemoveDraftFile(std::string_view path);
std::string DiscardDraftFile(std::string_view folder, std::string_view name,
                             std::string_view stamp);

// The process a draft file is named after ("draft-<process>-<id>.txt"); 0 for any other name.
long long DraftOwnerProcess(std::string_view name);

// The draft files in folder (prefix ... ".txt": "draft" the kept drafts, "discarded-" the ones
// let go of), newest first; none when it cannot be read.
std::vector<std::string> DraftFileNames(std::string_view folder, std::string_view prefix = "draft");

// Writes draft safely into folder (a drafts folder ending in the separator, created when
// missing) as "discarded-" + stamp + ".txt" (stamp e.g. "20261222-053107"), adding "-2", "-3", ...
// when that name is taken, so nothing is overwritten; the kept drafts are left alone. Returns the
// new file's name. Throws FileError when it cannot be written.
std::string KeepDiscardedDraftFile(std::string_view folder, const Draft& draft,
                                   std::string_view stamp);

// A kept draft as the writer is offered it back: its file in the drafts folder, when it was kept
// (Draft::savedAt) and its title; discarded when it was let go of ("discarded-" ...), else it was
// left by a copy of the editor that has ended.
struct KeptDraft {
    std::string name;
    std::string savedAt;
    std::string title;
    bool discarded = false;
    bool operator==(const KeptDraft&) const = default;
};

// The current time as Draft::savedAt, in UTC, and as a stamp for DiscardDraftFile, in local time
// (the name the writer reads).
std::string DraftTimeNow();
std::string DraftStampNow();

} // namespace yarnloom
