#pragma once

#include <array>
#include <string>

#include "settings/settings.h"
#include "story/attributes.h"
#include "story/draft.h"

namespace yarnloom {

// What the main window's commands (save, drafts) read of the editor's controls and put back:
// the window implements it, so each command lives in a unit of its own.
class EditorView {
public:
    virtual ~EditorView() = default;

    // Commits the part on show: the document's part CurrentPart takes the six boxes' texts.
    virtual void StoreStoryPart() = 0;
    // SimGolfDir takes the folder box and dir.dat is rewritten. Throws Error when it cannot be.
    virtual void SaveDirectory() = 0;
    // The title and author boxes' texts, untrimmed.
    virtual std::string titleText() const = 0;
    virtual std::string authorText() const = 0;
    // The eight lists' positions in file-name order.
    virtual Choices selectedChoices() const = 0;
    // Which "Save To" boxes are ticked, in theme order.
    virtual std::array<bool, ThemeCount> tickedFolders() const = 0;
    // Everything the editor holds as it stands, the boxes not committed.
    virtual Draft currentDraft() const = 0;
    // Puts a draft back into every field.
    virtual void restoreDraft(const Draft& draft) = 0;

protected:
    EditorView() = default;
    EditorView(const EditorView&) = default;
    EditorView& operator=(const EditorView&) = default;
};

} // namespace yarnloom
