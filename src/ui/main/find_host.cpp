// Find in the story: the find bar over the window reads the texts as the writer sees them and
// shows a match in its box, stepping to its part as the arrows do.

#include <QApplication>
#include <QLineEdit>

#include "platform/qt_text.h"
#include "ui/main/frm_main.h"
#include "ui_frm_main.h"

namespace yarnloom {

namespace {

// UTF-8 bytes and the box's UTF-16 positions, both ways.
qsizetype positionOf(const QString& text, std::size_t bytes) {
    return QString::fromUtf8(text.toUtf8().left(static_cast<qsizetype>(bytes))).size();
}

std::size_t bytesOf(const QString& text, qsizetype position) {
    return static_cast<std::size_t>(text.left(position).toUtf8().size());
}

} // namespace

FindBar& frmMain::findBar() {
    if (find_ == nullptr) {
        find_ = new FindBar(*this, this);
    }
    return *find_;
}

std::string frmMain::fieldText(const StoryField& field) const {
    switch (field.kind) {
    case StoryField::Kind::Title:
        return document_.title();
    case StoryField::Kind::Author:
        return document_.author();
    case StoryField::Kind::Line:
        break;
    }
    // The part on show as its boxes hold it, typed but not yet stored.
    return field.part == document_.CurrentPart() ? document_.box(field.line)
                                                 : document_.StoryLines()(field.part, field.line);
}

bool frmMain::fieldOf(const QWidget* focus, StoryField& field, std::size_t& from,
                      std::size_t& to) const {
    if (focus == nullptr) {
        return false;
    }
    if (focus == ui_->txtStoryTitle) {
        field = {StoryField::Kind::Title};
    } else if (focus == ui_->txtAuthorName) {
        field = {StoryField::Kind::Author};
    } else if (focus == ui_->txtStatement) {
        field = {StoryField::Kind::Line, document_.CurrentPart(), 1};
    } else {
        const auto box = std::find(txtAnswer_.begin(), txtAnswer_.end(), focus);
        if (box == txtAnswer_.end()) {
            return false;
        }
        field = {StoryField::Kind::Line, document_.CurrentPart(),
                 static_cast<int>(box - txtAnswer_.begin()) + 2};
    }
    const auto* edit = static_cast<const QLineEdit*>(focus);
    const QString text = edit->text();
    if (edit->hasSelectedText()) {
        from = bytesOf(text, edit->selectionStart());
        to = bytesOf(text, edit->selectionEnd());
    } else {
        from = to = bytesOf(text, edit->cursorPosition());
    }
    return true;
}

void frmMain::selectInField(const StoryField& field, std::size_t start, std::size_t length) {
    QLineEdit* box = nullptr;
    switch (field.kind) {
    case StoryField::Kind::Title:
        box = ui_->txtStoryTitle;
        break;
    case StoryField::Kind::Author:
        box = ui_->txtAuthorName;
        break;
    case StoryField::Kind::Line:
        // As an arrow steps: the part on show goes into the story first.
        document_.bringPart(static_cast<std::int16_t>(field.part));
        box = field.line == 1 ? ui_->txtStatement
                              : txtAnswer_[static_cast<std::size_t>(field.line - 2)];
        break;
    }
    const QString text = box->text();
    box->setFocus(Qt::OtherFocusReason);
    const qsizetype from = positionOf(text, start);
    box->setSelection(from, positionOf(text, start + length) - from);
}

} // namespace yarnloom
