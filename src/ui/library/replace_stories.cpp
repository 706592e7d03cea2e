/*
 * Finds a text in the library's stories, lists each change it would make and writes the ticked
 * ones. The find and replace boxes become a matcher, previewReplaces turns that into files_, and
 * the tree shows files_ with a row per file and a child row per change. Rows refer to files_ by
 * index, so the two must be filled and emptied together. Ticks live in the tree and are copied
 * into files_ by takeTicks before anything is counted or written. Editing an input throws the
 * preview away, so what Replace writes was made from the texts now in the boxes.
 */
#include "replace_stories.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

#include <filesystem>
#include <utility>

#include "platform/look/design_fonts.h"
#include "platform/qt_text.h"
#include "story/errors.h"
#include "story/paths.h"
#include "story/story_search.h"
#include "ui/actions.h"
#include "ui/library/expression_matcher.h"
#include "ui/library/marked_text_delegate.h"
#include "ui/library/story_library.h"
#include "ui/window_icon.h"
#include "ui_replace_stories.h"

namespace yarnloom {

namespace {

constexpr const char* CommandName = "Replace in Stories";

enum Column { FileColumn, PartColumn, LineColumn, BeforeColumn, AfterColumn, NoteColumn };
// Both are stored in FileColumn: the first is a position in files_, the second, on child rows
// only, a position in that file's changes.
constexpr int FileIndexRole = Qt::UserRole + 1;
constexpr int ChangeIndexRole = Qt::UserRole + 2;

// One takes the singular and every other count the plural, so 0 gives "0 changes".
QString counted(qsizetype count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromLatin1(count == 1 ? one : many));
}

// The theme folder and the name: "Standard/GMSOOFMNLost Ball.txt".
QString shownName(const FileReplace& file) {
    std::filesystem::path folder = pathFromUtf8(file.folder);
    // A path that ends in a separator has an empty last part. "stories/Standard/" is first cut to
    // "stories/Standard", so that filename() gives "Standard".
    if (!folder.has_filename()) {
        folder = folder.parent_path();
    }
    return toQString(utf8FromPath(folder.filename())) + QLatin1Char('/') + toQString(file.name);
}

// Where the replacements sit in the text after the change.
std::vector<std::pair<std::size_t, std::size_t>> replacedPlaces(const FieldChange& change) {
    // The matches carry positions in the old text, so each start is moved by what the earlier
    // replacements added or removed. With matches of length 3 at 2 and 10, each replaced by 5
    // characters, the places are (2, 5) and (12, 5). This needs the matches in ascending order
    // without overlap. shift is signed because shorter replacements make it negative.
    std::vector<std::pair<std::size_t, std::size_t>> places;
    std::ptrdiff_t shift = 0;
    for (const TextMatch& match : change.matches) {
        const auto start =
            static_cast<std::size_t>(static_cast<std::ptrdiff_t>(match.start) + shift);
        places.emplace_back(start, match.replacement.size());
        shift += static_cast<std::ptrdiff_t>(match.replacement.size()) -
                 static_cast<std::ptrdiff_t>(match.length);
    }
    return places;
}

std::vector<std::pair<std::size_t, std::size_t>> matchedPlaces(const FieldChange& change) {
    std::vector<std::pair<std::size_t, std::size_t>> places;
    for (const TextMatch& match : change.matches) {
        places.emplace_back(match.start, match.length);
    }
    return places;
}

} // namespace

ReplaceStories::ReplaceStories(StoryLibrary& library, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::ReplaceStories>()), library_(library) {
    ui_->setupUi(this);
    applyDesignPointSizes(*this);
    // This window does not keep the application running once the other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowIcon(yarnloomWindowIcon());
    QTreeWidget* list = ui_->lstChanges;
    list->setItemDelegate(new MarkedTextDelegate(list));
    list->setColumnWidth(FileColumn, 260);
    list->setColumnWidth(PartColumn, 40);
    list->setColumnWidth(LineColumn, 130);
    list->setColumnWidth(BeforeColumn, 220);
    list->setColumnWidth(AfterColumn, 220);
    list->header()->setStretchLastSection(true);

    // A listed change belongs to the text and options it was found with, so an edit to any of the
    // five inputs drops the list.
    const auto changed = [this] { clearPreview(); };
    connect(ui_->txtFind, &QLineEdit::textChanged, this, changed);
    connect(ui_->txtReplace, &QLineEdit::textChanged, this, changed);
    connect(ui_->chkMatchCase, &QCheckBox::toggled, this, changed);
    connect(ui_->chkWholeWord, &QCheckBox::toggled, this, changed);
    connect(ui_->chkExpression, &QCheckBox::toggled, this, changed);
    connect(ui_->txtFind, &QLineEdit::returnPressed, this, &ReplaceStories::preview);
    connect(ui_->txtReplace, &QLineEdit::returnPressed, this, &ReplaceStories::preview);
    connect(ui_->cmdPreview, &QPushButton::clicked, this, &ReplaceStories::preview);
    connect(ui_->cmdClose, &QPushButton::clicked, this, &QWidget::close);
    // Runs when a tick changes, which keeps the totals and the Replace button in step with the
    // list.
    connect(list, &QTreeWidget::itemChanged, this, [this] { showTotals(); });
    // cmdReplace has no connection above because its row in keyRows names it as a control.
    makeActions(*this, keyRows(this));
    // Sets the starting state: with no text to find, Preview and Replace are both disabled.
    clearPreview();
    ui_->txtFind->setFocus();
}

// Defined here because the header only declares Ui::ReplaceStories, and the unique_ptr needs the
// full type to delete it.
ReplaceStories::~ReplaceStories() = default;

// A matcher is returned even when the expression is faulty, so callers must look at error before
// using it. Only the expression branch sets error; a plain text leaves it as it was passed in.
std::unique_ptr<TextMatcher> ReplaceStories::matcher(QString& error) const {
    const bool matchCase = ui_->chkMatchCase->isChecked();
    const bool wholeWord = ui_->chkWholeWord->isChecked();
    if (ui_->chkExpression->isChecked()) {
        auto expression = std::make_unique<ExpressionMatcher>(
            ui_->txtFind->text(), ui_->txtReplace->text(), matchCase, wholeWord);
        error = expression->error();
        return expression;
    }
    return std::make_unique<PlainMatcher>(toStdString(ui_->txtFind->text()),
                                          toStdString(ui_->txtReplace->text()), matchCase,
                                          wholeWord);
}

void ReplaceStories::clearPreview() {
    // Files and rows are both emptied before showTotals, whose takeTicks uses the indexes stored
    // in the rows to reach into files_.
    files_.clear();
    ui_->lstChanges->clear();
    QString error;
    if (ui_->chkExpression->isChecked() && !ui_->txtFind->text().isEmpty()) {
        // Built only to learn whether the expression is valid, and dropped at once. The error thus
        // shows while the user is still typing, and Preview stays disabled until it is gone.
        matcher(error);
    }
    ui_->lblMessage->setText(error);
    ui_->cmdPreview->setEnabled(error.isEmpty() && !ui_->txtFind->text().isEmpty());
    showTotals();
}

void ReplaceStories::preview() {
    QString error;
    const std::unique_ptr<TextMatcher> match = matcher(error);
    // Return in either text box also leads here, even while the Preview button is disabled, so its
    // conditions are tested again.
    if (!error.isEmpty() || ui_->txtFind->text().isEmpty()) {
        return;
    }
    // A plain text is looked for only in the stories whose search text may hold it.
    const std::vector<ReplaceSource> sources =
        library_.replaceSources(ui_->chkExpression->isChecked() ? QString() : ui_->txtFind->text());
    std::vector<std::string> unreadable;
    files_ = previewReplaces(sources, *match, unreadable);

    QTreeWidget* list = ui_->lstChanges;
    // Filling a row would emit itemChanged at each step and run takeTicks on a half-built list. A
    // new row without its index would read as index 0 and overwrite the ticks of the first file.
    const QSignalBlocker quiet(list);
    list->clear();
    for (std::size_t f = 0; f < files_.size(); ++f) {
        const FileReplace& file = files_[f];
        auto* top = new QTreeWidgetItem(list);
        top->setText(FileColumn, shownName(file));
        top->setData(FileColumn, FileIndexRole, static_cast<int>(f));
        // With ItemIsAutoTristate the file's tick follows its changes, and ticking the file ticks
        // or unticks them together.
        top->setFlags(top->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        if (!file.renamedTo.empty()) {
            top->setText(NoteColumn, QStringLiteral("renamed to %1 with its title; the old file "
                                                    "goes to the trash")
                                         .arg(toQString(file.renamedTo)));
        }
        for (std::size_t c = 0; c < file.changes.size(); ++c) {
            const FieldChange& change = file.changes[c];
            auto* item = new QTreeWidgetItem(top);
            item->setData(FileColumn, FileIndexRole, static_cast<int>(f));
            item->setData(FileColumn, ChangeIndexRole, static_cast<int>(c));
            // Only a line within a part has a part number; for other fields the column stays
            // empty.
            if (change.field.kind == StoryField::Kind::Line) {
                item->setText(PartColumn, QString::number(change.field.part));
            }
            item->setText(LineColumn, toQString(fieldName(change.field)));
            item->setText(BeforeColumn, toQString(change.before));
            item->setText(AfterColumn, toQString(change.after));
            item->setData(BeforeColumn, MarkedTextDelegate::MarkedTextRole,
                          markedText(change.before, matchedPlaces(change)));
            item->setData(AfterColumn, MarkedTextDelegate::MarkedTextRole,
                          markedText(change.after, replacedPlaces(change)));
            if (change.refusal.empty()) {
                item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
                item->setCheckState(FileColumn, Qt::Checked);
            } else {
                // No tick at all: a refused change counts neither way in its file's tick.
                item->setText(NoteColumn, QStringLiteral("Refused: ") + toQString(change.refusal));
            }
        }
        // A file without a ticked change, such as one whose changes are all refused, cannot be
        // ticked by hand, as there would be nothing to write for it.
        if (file.tickedChanges() == 0) {
            top->setCheckState(FileColumn, Qt::Unchecked);
            top->setFlags(top->flags() & ~Qt::ItemIsUserCheckable);
        }
        top->setExpanded(true);
    }
    QString message;
    if (files_.empty()) {
        message = QStringLiteral("No story holds it.");
    }
    if (!unreadable.empty()) {
        message += QStringLiteral(" These files could not be read:");
        for (const std::string& path : unreadable) {
            message += QLatin1Char(' ') + toQString(path);
        }
    }
    // The text about unreadable files starts with a space, which has to go when no other sentence
    // comes before it.
    ui_->lblMessage->setText(message.trimmed());
    // Called directly because the blocker held back the signals that would have done it.
    showTotals();
    if (list->topLevelItemCount() > 0) {
        list->setCurrentItem(list->topLevelItem(0));
    }
}

// The list's ticks into the changes.
void ReplaceStories::takeTicks() {
    QTreeWidget* list = ui_->lstChanges;
    for (int f = 0; f < list->topLevelItemCount(); ++f) {
        QTreeWidgetItem* top = list->topLevelItem(f);
        FileReplace& file =
            files_[static_cast<std::size_t>(top->data(FileColumn, FileIndexRole).toInt())];
        // A partly ticked file counts as ticked: with two of three changes ticked its state is
        // PartiallyChecked, and those two are to be written.
        file.ticked = top->checkState(FileColumn) != Qt::Unchecked;
        for (int c = 0; c < top->childCount(); ++c) {
            QTreeWidgetItem* item = top->child(c);
            FieldChange& change = file.changes[static_cast<std::size_t>(
                item->data(FileColumn, ChangeIndexRole).toInt())];
            // The refusal is tested as well as the box, so a refused change cannot become ticked
            // through the list.
            change.ticked = change.refusal.empty() && item->checkState(FileColumn) == Qt::Checked;
        }
    }
}

void ReplaceStories::showTotals() {
    // First of all, since the counts below are taken from files_ and not from the rows.
    takeTicks();
    qsizetype changes = 0;
    qsizetype refused = 0;
    qsizetype ticked = 0;
    qsizetype renamed = 0;
    for (const FileReplace& file : files_) {
        changes += static_cast<qsizetype>(file.changes.size());
        ticked += file.tickedChanges();
        renamed += file.targetName() != file.name ? 1 : 0;
        for (const FieldChange& change : file.changes) {
            refused += change.refusal.empty() ? 0 : 1;
        }
    }
    QString totals;
    if (!files_.empty()) {
        // Refused changes are part of the first number. Three changes in two files with one
        // refused and the rest ticked read "3 changes in 2 files, 2 ticked, 1 refused".
        totals = QStringLiteral("%1 in %2, %3 ticked")
                     .arg(counted(changes, "change", "changes"),
                          counted(static_cast<qsizetype>(files_.size()), "file", "files"))
                     .arg(ticked);
        if (refused > 0) {
            totals += QStringLiteral(", %1 refused").arg(refused);
        }
        if (renamed > 0) {
            totals += QStringLiteral(", %1 renamed").arg(counted(renamed, "file", "files"));
        }
    }
    ui_->lblTotals->setText(totals);
    ui_->cmdReplace->setEnabled(ticked > 0);
}

void ReplaceStories::replace() {
    takeTicks();
    FileRewrite step = rewriteOf(files_);
    if (step.empty()) {
        return;
    }
    // Counted before the step is applied, because clearPreview empties files_ afterwards.
    qsizetype made = 0;
    for (const FileReplace& file : files_) {
        made += file.tickedChanges();
    }
    FileRewrite::Outcome outcome;
    try {
        // If this throws, the method returns before clearPreview, so the list and its ticks are
        // still there for another try.
        outcome = library_.applyStep(QString::fromLatin1(CommandName), std::move(step));
    } catch (const Error& error) {
        library_.messageBoxes().show(this, std::string("Nothing was replaced:\r") + error.what(),
                                     MessageButtons::Ok, MessageIcon::Exclamation);
        return;
    }
    // The list describes the texts as they were before the step, so it must not be applied a
    // second time.
    clearPreview();
    std::string text = toStdString(counted(made, "change", "changes")) + " made.";
    if (!outcome.skipped.empty()) {
        // made also includes the ticked changes of the skipped files, so this message gives no
        // number.
        text = "These files changed on disk since the preview and were left as they are:";
        for (const std::string& path : outcome.skipped) {
            text += "\r" + path;
        }
        text += "\rThe other ticked changes were made.";
    }
    library_.messageBoxes().show(this, text, MessageButtons::Ok,
                                 outcome.skipped.empty() ? MessageIcon::None
                                                         : MessageIcon::Exclamation);
}

// Without a window (w null) the rows only describe the commands, as the help lists them.
std::vector<ActionRow> ReplaceStories::keyRows(ReplaceStories* w) {
    // The handlers use w without a check, so rows made with null may be listed but must not be
    // triggered. Close names no control here because the constructor connects cmdClose itself.
    return {
        {.id = "actReplace",
         .text = "Replace",
         .keys = {QKeySequence(Qt::CTRL | Qt::Key_Return)},
         .controls = {"cmdReplace"},
         .toolTip = false,
         .handler = [w] { w->replace(); }},
        {.id = "actClose", .text = "Close", .keys = {QKeySequence(Qt::Key_Escape)}, .handler = [w] {
             w->close();
         }}};
}

} // namespace yarnloom
