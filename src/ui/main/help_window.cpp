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
<h2>Finding a command</h2>
<p>Ctrl+Alt+I or Ctrl+Shift+P opens the command bar in any window: type part of a command's name
and press Return. A right-click on the main window's background lists the same commands.</p>
)";

QString keysOf(const ActionRow& row) {
    QStringList keys;
    for (const QKeySequence& key : row.keys) {
        keys << key.toString(QKeySequence::NativeText);
    }
    return keys.join(QStringLiteral(", "));
}

} // namespace

QString HelpWindow::page(const std::vector<WindowKeys>& windows) {
    QString html = QString::fromUtf8(Sections);
    html += QStringLiteral("<h2>Keys</h2><p>Every window: Ctrl+Alt+I, Ctrl+Shift+P the command "
                           "bar.</p>");
    for (const WindowKeys& window : windows) {
        html += QStringLiteral("<h3>%1</h3><table cellpadding=\"2\">").arg(window.window);
        for (const ActionRow& row : window.rows) {
            if (row.keys.isEmpty()) {
                continue;
            }
            html +=
                QStringLiteral("<tr><td><b>%1</b></td><td>%2</td></tr>")
                    .arg(keysOf(row).toHtmlEscaped(), QString::fromUtf8(row.text).toHtmlEscaped());
        }
        html += QStringLiteral("</table>");
        if (!window.note.isEmpty()) {
            html += QStringLiteral("<p>%1</p>").arg(window.note.toHtmlEscaped());
        }
    }
    return html;
}

HelpWindow::HelpWindow(const std::vector<WindowKeys>& windows, QWidget* parent)
    : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QStringLiteral("Yarnloom Help"));
    setWindowIcon(yarnloomWindowIcon());
    // The program ends with the editor's window, whether or not this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(this);
    txtHelp_ = new QTextBrowser(this);
    txtHelp_->setObjectName(QStringLiteral("txtHelp"));
    txtHelp_->setAccessibleName(QStringLiteral("Help"));
    txtHelp_->setOpenLinks(false);
    txtHelp_->setHtml(page(windows));
    layout->addWidget(txtHelp_);
    resize(560, 520);
    makeActions(*this, {{"actClose", "Close", {QKeySequence(Qt::Key_Escape)}, {}, true, [this] {
                             close();
                         }}});
    txtHelp_->setFocus();
}

} // namespace yarnloom
