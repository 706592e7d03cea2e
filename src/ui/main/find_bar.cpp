/*
 * Searches the story's fields for the typed text and moves the writer from match to match. The
 * buttons, the Return keys and the editor's commands all end in find, which collects every match
 * afresh on each call, so no list can go stale when the story is edited. It then picks one
 * relative to the writer's selection and hands it to the host to select. Between calls only two
 * things are remembered: the widget that had the focus before the bar took it, and the place of
 * the last match shown. Both stand in for the selection while the focus is in the bar.
 */
#include "find_bar.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

#include "platform/qt_text.h"
#include "story/story.h"
#include "ui_find_bar.h"

namespace yarnloom {

namespace {

// One match, with start and length in bytes of the field's UTF-8 text, as the host's selectInField
// takes them.
struct Found {
    std::size_t field; // in storyFieldOrder
    std::size_t start;
    std::size_t length;
};

} // namespace

FindBar::FindBar(FindHost& host, QWidget* parent)
    : QFrame(parent), ui_(std::make_unique<Ui::FindBar>()), host_(host) {
    ui_->setupUi(this);
    // An explicitly hidden child stays hidden when its parent is shown, so the bar appears only
    // through open.
    hide();
    ui_->txtFind->installEventFilter(this);
    connect(ui_->cmdFindNext, &QPushButton::clicked, this, &FindBar::findNext);
    connect(ui_->cmdFindPrevious, &QPushButton::clicked, this, &FindBar::findPrevious);
    connect(ui_->cmdFindClose, &QPushButton::clicked, this, &FindBar::dismiss);
    // The count belongs to the search that produced it, so a new text or option clears it until
    // the next find.
    const auto changed = [this] { ui_->lblFindCount->clear(); };
    connect(ui_->txtFind, &QLineEdit::textChanged, this, changed);
    connect(ui_->chkMatchCase, &QCheckBox::toggled, this, changed);
    connect(ui_->chkWholeWord, &QCheckBox::toggled, this, changed);
}

// Defined here because the unique_ptr needs the complete Ui::FindBar to delete it, and the header
// only declares that type.
FindBar::~FindBar() = default;

void FindBar::open() {
    // A focus already inside the bar is not recorded: opening it a second time would otherwise
    // overwrite the story box to go back to with the bar's own box.
    if (QWidget* focus = QApplication::focusWidget(); focus && !isAncestorOf(focus)) {
        returnTo_ = focus;
    }
    show();
    raise();
    ui_->txtFind->setFocus(Qt::ShortcutFocusReason);
    ui_->txtFind->selectAll();
}

void FindBar::dismiss() {
    if (!isVisible()) {
        return;
    }
    // Read before hide, since hiding the bar takes the focus away from its children. If the writer
    // has already moved to another widget, the focus is left there.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    if (hadFocus && returnTo_) {
        returnTo_->setFocus(Qt::OtherFocusReason);
    }
}

void FindBar::findNext() {
    find(true);
}

void FindBar::findPrevious() {
    find(false);
}

void FindBar::find(bool forward) {
    // With nothing to look for, Find Next and Find Previous ask for a text instead. With a text
    // they work even while the bar is hidden.
    if (ui_->txtFind->text().isEmpty()) {
        open();
        return;
    }
    const PlainMatcher matcher(toStdString(ui_->txtFind->text()), {},
                               ui_->chkMatchCase->isChecked(), ui_->chkWholeWord->isChecked());
    const std::vector<StoryField>& fields = storyFieldOrder();
    std::vector<Found> found;
    // The picks below take the first hit from either end of found, so it must be ordered by field
    // and then by start. This loop gives the field order; the order within a field is the
    // matcher's.
    for (std::size_t f = 0; f < fields.size(); ++f) {
        for (const TextMatch& match : matcher.matches(host_.fieldText(fields[f]))) {
            found.push_back({f, match.start, match.length});
        }
    }
    if (found.empty()) {
        ui_->lblFindCount->setText(QStringLiteral("Not found"));
        return;
    }
    // From where the writer is: after the selection going on, before it going back.
    StoryField at;
    std::size_t from = 0;
    std::size_t to = 0;
    // Used when the writer is in none of the story's boxes: one before the first field going
    // forward, one past the last going back, so every match qualifies and the search begins at
    // that end. Signed because of the -1.
    std::ptrdiff_t atField = forward ? -1 : static_cast<std::ptrdiff_t>(fields.size());
    QWidget* where = QApplication::focusWidget();
    if (where == nullptr || isAncestorOf(where)) {
        where = returnTo_;
    }
    if (host_.fieldOf(where, at, from, to)) {
        atField = std::find(fields.begin(), fields.end(), at) - fields.begin();
        // With bytes 10 to 13 shown last, the box may now report only a cursor at 13. Going back
        // from 13 would find the match at 10 again, so from is put back to 10 and the search goes
        // on to an earlier one.
        if (from == to && at == lastField_ && to == lastEnd_) {
            from = lastStart_;
        }
    }
    // A match starting exactly at the selection's end counts, so adjacent matches are not skipped.
    const auto after = [&](const Found& each) {
        const auto field = static_cast<std::ptrdiff_t>(each.field);
        return field > atField || (field == atField && each.start >= to);
    };
    const auto before = [&](const Found& each) {
        const auto field = static_cast<std::ptrdiff_t>(each.field);
        return field < atField || (field == atField && each.start < from);
    };
    // With three matches at 0, 10 and 20 in one field and the one at 10 selected, next gives index
    // 2 and previous index 0. From the last match, next finds none and wraps to 0, shown as "1 of
    // 3"; from the first, previous wraps to index 2.
    std::size_t pick = 0;
    if (forward) {
        const auto next = std::find_if(found.begin(), found.end(), after);
        pick = next == found.end() ? 0 : static_cast<std::size_t>(next - found.begin());
    } else {
        const auto previous = std::find_if(found.rbegin(), found.rend(), before);
        // Turns a distance from the end into an index from the front: one step back among three
        // matches is 3 - 1 - 1 = 1.
        pick = previous == found.rend()
                   ? found.size() - 1
                   : found.size() - 1 - static_cast<std::size_t>(previous - found.rbegin());
    }
    ui_->lblFindCount->setText(QStringLiteral("%1 of %2").arg(pick + 1).arg(found.size()));
    const Found& shown = found[pick];
    // Stored as the field itself rather than its index, to compare with what fieldOf reports at
    // the next find.
    lastField_ = fields[shown.field];
    lastStart_ = shown.start;
    lastEnd_ = shown.start + shown.length;
    host_.selectInField(fields[shown.field], shown.start, shown.length);
}

bool FindBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->txtFind && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Shift with Return goes back, Return alone goes forward. Returning true keeps the key
            // from the text box and from whatever would handle it after that.
            find(!(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace yarnloom
