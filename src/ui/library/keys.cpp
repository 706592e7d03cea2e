// The library's commands: one row each, the one place that holds their keys and the buttons that
// run them. Return and Delete are the table's own keys, as a list's Return is; the form describes
// them on the table and its buttons.

#include "ui/actions.h"
#include "ui/library/story_library.h"
#include "ui_story_library.h"

namespace yarnloom {

// Without a window (w null) the rows only describe the commands, as the help lists them.
std::vector<ActionRow> StoryLibrary::keyRows(StoryLibrary* w) {
    // Each handler captures w but uses it only when run, so rows built with w null are fine to
    // read while their handlers must not be called. Return and Enter stand in both actOpen and
    // actOpenMatch; keysIn tells them apart, by tblStories and tblMatches. Delete has a keysIn
    // too, as the same key edits text in a field like txtSearch. A new row that shares a key needs
    // the same care. The fields must keep the order in which ActionRow declares them, as
    // designated initializers require, and the pack rows exist only when YARNLOOM_PACKS is
    // defined.
    return {
        {.id = "actSearch",
         .text = "Search",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_F)},
         .controls = {"txtSearch"},
         .toolTip = false,
         .handler =
             [w] {
                 // The reason tells Qt that the focus came from a shortcut rather than from a
                 // click or Tab.
                 w->ui_->txtSearch->setFocus(Qt::ShortcutFocusReason);
                 // With the old search text selected, typing replaces it at once, and pressing
                 // Ctrl+F again while in the field selects it anew.
                 w->ui_->txtSearch->selectAll();
             }},
        {.id = "actReplace",
         .text = "Replace in Stories",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_H)},
         .controls = {"cmdReplace"},
         .toolTip = false,
         .handler = [w] { w->replaceInStories(); }},
        {.id = "actUndo",
         .text = "Undo",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_Z)},
         .toolTip = false,
         .handler = [w] { w->history_.undo(); }},
        {.id = "actRedo",
         .text = "Redo",
         .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                  QKeySequence(Qt::CTRL | Qt::Key_Y)},
         .toolTip = false,
         .handler = [w] { w->history_.redo(); }},
        {.id = "actClose",
         .text = "Close",
         .keys = {QKeySequence(Qt::Key_Escape)},
         .handler = [w] { w->close(); }},
        {.id = "actOpen",
         .text = "Open",
         .keys = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
         .controls = {"cmdOpen"},
         .toolTip = false,
         .handler = [w] { w->openCurrent(); },
         .keysIn = "tblStories"},
        {.id = "actOpenMatch",
         .text = "Open at the Match",
         .keys = {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)},
         .toolTip = false,
         .handler = [w] { w->openMatch(); },
         .keysIn = "tblMatches"},
        {.id = "actTrash",
         .text = "Move to Trash",
         .keys = {QKeySequence(Qt::Key_Delete)},
         .controls = {"cmdTrash"},
         .toolTip = false,
         .handler = [w] { w->trashSelected(); },
         .keysIn = "tblStories"},
        {.id = "actCompare",
         .text = "Compare Copies",
         .controls = {"cmdCompare"},
         .toolTip = false,
         .handler = [w] { w->compareCurrent(); }},
        {.id = "actCopy",
         .text = "Copy",
         .controls = {"cmdCopy"},
         .toolTip = false,
         .handler = [w] { w->copySelected(); }},
#ifdef YARNLOOM_PACKS
        {.id = "actExportPack",
         .text = "Export Pack",
         .controls = {"cmdExportPack"},
         .toolTip = false,
         .handler = [w] { w->exportPackAsked(); }},
        {.id = "actInstallPack",
         .text = "Install Pack",
         .controls = {"cmdInstallPack"},
         .toolTip = false,
         .handler = [w] { w->installPackAsked(); }},
        {.id = "actInstalledPacks",
         .text = "Installed Packs",
         .controls = {"cmdInstalledPacks"},
         .toolTip = false,
         .handler = [w] { w->installedPacksAsked(); }},
#endif
        {.id = "actPrint",
         .text = "Print",
         .controls = {"cmdPrint"},
         .toolTip = false,
         .handler = [w] { w->printStories(); }},
        {.id = "actExportPdf",
         .text = "Export PDF",
         .controls = {"cmdExportPdf"},
         .toolTip = false,
         .handler = [w] { w->exportPdf(); }},
        {.id = "actExportLines",
         .text = "Export Lines",
         .controls = {"cmdExportLines"},
         .toolTip = false,
         .handler = [w] { w->exportLines(); }},
        {.id = "actImportLines",
         .text = "Import Reviewed Lines",
         .controls = {"cmdImportLines"},
         .toolTip = false,
         .handler = [w] { w->importReviewedLines(); }},
        {.id = "actRecover",
         .text = "Recover Unsaved Stories",
         .toolTip = false,
         .handler = [w] { w->showRecover(); }},
    };
}

// Passing this makes the handlers usable, unlike the rows built only for the help. They hold the
// plain pointer, so the actions must not run once the window is gone. The rows name controls and
// tables by string, so the compiler does not notice when a widget is renamed in the form; those
// strings have to be changed by hand.
void StoryLibrary::connectKeys() {
    makeActions(*this, keyRows(this));
}

} // namespace yarnloom
