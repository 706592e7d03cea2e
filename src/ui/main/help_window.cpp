// The help window: how the editor is used, and the keys of every window.

#include "help_window.h"

#include <QTextBrowser>
#include <QVBoxLayout>

#include "platform/look/design_fonts.h"
#include "ui/window_icon.h"

namespace yarnloom {

namespace {

// The short sections, in the order a newcomer meets the program.
const char* const Sections = R"(
<h2>Writing a story</h2>
<p>A story is a short exchange between two characters in four parts. Each part opens with a
statement, offers one correct response, which moves the story on, and up to four wrong responses,
which put it on hold. Type the title and your name, then the statement and the responses of part
1; the arrows (Ctrl+PgUp, Ctrl+PgDown) step to the other parts. The eight lists say which
characters the story fits: its style, each character's gender, status and personality, and their
ages. Ctrl+N starts a new story.</p>
<h2>Saving</h2>
<p>Tick the theme folders the story goes into ("Save To") and press the save button (Ctrl+S): the
story is written as one file, named from the eight attributes and the title, into each ticked
folder of the game folder ("SimGolf Directory"). A story needs the statement, the correct response
and one wrong response in every part. A story opened from folders you did not tick is offered to be
updated there too. Until it is saved, a draft of it is kept, and an unsaved story is offered back at
the next start.</p>
<h2>The Story Library</h2>
<p>Ctrl+L shows every story of the game folder: search them, filter them by their attributes, see
what the checks find, compare copies, copy them into another theme folder or move them to the
trash, and see on the Coverage tab which characters have no story yet. Return opens the story
selected in the editor.</p>
<h2>Playing a story</h2>
<p>F5 plays the story as the game does, from part 1 (Shift+F5 from the part on show): press a
response's key 1 to 5. Return presses Resume or Play Again, Alt+Left or Backspace steps one part
back, and All Branches shows the whole story on one page.</p>
<h2>Unsaved changes</h2>
<p>New, Open and the library's open ask first when the story has changes that are not saved:
Save (Return) runs the save command and goes on once the story is written, Don't Save (Alt+D)
keeps the story aside as a discarded draft and goes on, Cancel (Escape) leaves everything as it
is.</p>
<h2>Recover</h2>
<p>The Story Library's Recover tab ("Recover Unsaved Stories" in the command bar) lists the stories
the editor kept that were not saved: the ones let go of with Don't Save and those of a copy of the
editor that ended. Each shows when it was kept and its title; Return or Open in Editor takes the
selected one back into the editor, unsaved.</p>
<h2>Undo and the Edit History</h2>
<p>Ctrl+Z undoes the last change of the story and Ctrl+Shift+Z (or Ctrl+Y) redoes it, across the
boxes, the lists and the parts. Ctrl+Shift+H shows the Edit History: every step of the story
since it was begun or opened, the current one selected; choosing a step goes back or forward to
it. Esc closes it.</p>
<h2>Finding and replacing</h2>
<p>Ctrl+F opens the find bar over the main window: Return or F3 finds the next place, Shift+F3
the one before, Esc closes it. In the Story Library, Ctrl+F goes to the search, and Ctrl+H opens
Replace in Stories: type what to find and what to put in its place, look at the preview of every
line it changes (untick the ones to keep), and Ctrl+Return replaces. The whole replace is one step
of the library's history: Ctrl+Z in the library takes it back.</p>
<h2>Comparing and counting</h2>
<p>In the library, Compare Copies shows two copies of a story (or two stories of one title) side by
side, the lines that differ marked. The Coverage tab counts the shown stories for each pair of two
attributes, so the characters that have no story yet stand out.</p>
<h2>On paper and in a spreadsheet</h2>
<p>Ctrl+P prints the story in the editor as a proof sheet and Ctrl+E writes it as a PDF. The
library's Print, Export PDF, Export Lines (a CSV of every line for a proofreader) and Import
Reviewed Lines (that CSV back, previewed before anything is written) work on the selected
stories, else on every story shown.</p>
<h2>Finding a command</h2>
<p>Ctrl+Alt+I or Ctrl+Shift+P opens the command bar in any window: type part of a command's name
and press Return. A right-click on the main window's background lists the same commands.</p>
)";

#ifdef YARNLOOM_PACKS
// Compiled under the same condition as its use in page(), so a build without packs has no section
// on them. The text is HTML as it stands: line breaks inside it count as spaces, and a literal <
// or & would have to be written as an entity.
const char* const PacksSection = R"(
<h2>Story packs</h2>
<p>A pack is one file holding a set of stories. In the Story Library, Export Pack writes the
selected stories (or every story shown) as one; Install Pack previews every file a pack would add
or change before anything is written (a pack dropped on the library does the same); Installed
Packs takes one out again, putting back what it overwrote. Install and uninstall are each one step
of the library's history (Ctrl+Z). The yarnloom-pack command does the same from a terminal.</p>
)";
#endif

// Joins a row's keys in the order of its table: Redo, with Ctrl+Shift+Z and Ctrl+Y, gives
// "Ctrl+Shift+Z, Ctrl+Y" on Windows. The result is plain text, which page() escapes before it goes
// into the table.
QString keysOf(const ActionRow& row) {
    if (row.keys.isEmpty()) {
        return QStringLiteral("(no key)");
    }
    QStringList keys;
    for (const QKeySequence& key : row.keys) {
        // NativeText writes a key as the platform does, so on macOS Ctrl appears as the Command
        // symbol, while the fixed sections above keep saying Ctrl.
        keys << key.toString(QKeySequence::NativeText);
    }
    return keys.join(QStringLiteral(", "));
}

} // namespace

// Puts the fixed sections first, then one key table for each entry of windows, in the order given.
// Only the keys and texts of the rows are read and no handler is called, so rows made without a
// window, as frmMain::keyRows allows, serve here too.
QString HelpWindow::page(const std::vector<WindowKeys>& windows) {
    QString html = QString::fromUtf8(Sections);
#ifdef YARNLOOM_PACKS
    html += QString::fromUtf8(PacksSection);
#endif
    // These two keys are written by hand and do not come from the tables, so a change to them has
    // to be repeated here and in the section on finding a command.
    html += QStringLiteral("<h2>Keys</h2><p>Every window: Ctrl+Alt+I, Ctrl+Shift+P the command "
                           "bar.</p>");
    for (const WindowKeys& window : windows) {
        html += QStringLiteral("<h3>%1</h3><table cellpadding=\"2\">").arg(window.window);
        // A row gives two cells, its keys and its text. Both are escaped, since a key such as
        // Ctrl+< would otherwise start a tag, and both go in through one arg call, so a "%2"
        // inside the first is not taken for the place of the second.
        for (const ActionRow& row : window.rows) {
            // A command without a key is still listed: its button or the command bar runs it.
            html +=
                QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(keysOf(row).toHtmlEscaped(), QString::fromUtf8(row.text).toHtmlEscaped());
        }
        html += QStringLiteral("</table>");
        // The note is empty by default; the test keeps an empty paragraph from following the
        // table.
        if (!window.note.isEmpty()) {
            html += QStringLiteral("<p>%1</p>").arg(window.note.toHtmlEscaped());
        }
    }
    return html;
}

// Qt::Window makes this a window of its own even with a parent, which then still owns it. The page
// is built once, here, so later changes to the tables do not reach an open help window.
HelpWindow::HelpWindow(const std::vector<WindowKeys>& windows, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Yarnloom Help"));
    setWindowIcon(yarnloomWindowIcon());
    // The program ends with the editor's window, whether or not this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    setProperty("designPointSize", SystemFacePointSize);
    applyDesignPointSizes(*this);
    // The layout and the browser are children of the window and are deleted with it, which is why
    // txtHelp_ can be a plain pointer.
    auto* layout = new QVBoxLayout(this);
    txtHelp_ = new QTextBrowser(this);
    txtHelp_->setObjectName(QStringLiteral("txtHelp"));
    txtHelp_->setAccessibleName(QStringLiteral("Help"));
    // Following a link would replace the help page in the browser; with this off, a click leaves
    // the page where it is.
    txtHelp_->setOpenLinks(false);
    txtHelp_->setHtml(page(windows));
    layout->addWidget(txtHelp_);
    // Only the starting size: the window can be resized, and the browser scrolls what does not
    // fit.
    resize(560, 520);
    // Nothing here sets WA_DeleteOnClose, so close() only hides the window, and showing it again
    // brings back the same page.
    makeActions(*this, {{.id = "actClose",
                         .text = "Close",
                         .keys = {QKeySequence(Qt::Key_Escape)},
                         .handler = [this] { close(); }}});
    // With the focus in the browser, the arrow and page keys scroll the text as soon as the window
    // is active, without a click first.
    txtHelp_->setFocus();
}

} // namespace yarnloom
