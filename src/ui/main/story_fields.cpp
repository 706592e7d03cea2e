#include "story_fields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <utility>

#include "platform/qt_text.h"
#include "platform/widgets/long_line_layout.h"
#include "settings/settings.h"
#include "story/word_count.h"
#include "ui/main/remembered_ticks.h"
#include "ui/main/story_history.h"
#include "ui_frm_main.h"

namespace yarnloom {

namespace {

// "cmbGender(1)" is the control array's element; its form's object is cmbGender_1.
QString formObjectName(std::string_view listName) {
    QString name = toQString(listName);
    return name.replace(QChar('('), QChar('_')).remove(QChar(')'));
}

void appendItems(QComboBox* list, CodeTable table) {
    for (const CodeEntry& entry : table) {
        list->addItem(toQString(entry.item));
    }
    list->setCurrentIndex(static_cast<int>(table.size()) - 1);
}

// A box that shows the text already keeps its cursor and selection.
void showText(QLineEdit* box, const std::string& text) {
    const QString shown = toQString(text);
    if (box->text() != shown) {
        // Fitted first, a long text is laid out once.
        fitLineLayout(*box, shown.size());
        if (shown.size() > LongLineChars) {
            paintInTurn(*box);
        }
        box->setText(shown);
    }
}

// UTF-8 bytes and the box's UTF-16 positions, both ways.
qsizetype positionOf(const QString& text, std::size_t bytes) {
    return QString::fromUtf8(text.toUtf8().left(static_cast<qsizetype>(bytes))).size();
}

std::size_t bytesOf(const QString& text, qsizetype position) {
    return static_cast<std::size_t>(text.left(position).toUtf8().size());
}

} // namespace

StoryFields::StoryFields(Ui::frmMain& form, EditorSettings& settings, StoryDocument& document,
                         StoryHistory& history)
    : ui_(form), settings_(settings), document_(document), history_(history) {
    txtAnswer_ = {ui_.txtAnswer_1, ui_.txtAnswer_2, ui_.txtAnswer_3, ui_.txtAnswer_4,
                  ui_.txtAnswer_5};
    QWidget* window = ui_.txtStoryTitle->window();
    for (std::size_t k = 0; k < chkFolder_.size(); ++k) {
        chkFolder_[k] =
            window->findChild<QCheckBox*>(QStringLiteral("chkFolder_%1").arg(Themes[k].checkBox));
        Q_ASSERT(chkFolder_[k] != nullptr);
    }
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        lists_[n] = window->findChild<QComboBox*>(formObjectName(Attributes[n].list));
        Q_ASSERT(lists_[n] != nullptr);
    }
    for (QLineEdit* box : boxes()) {
        box->installEventFilter(this);
    }
    // A run of typing ends where the focus moves.
    connect(qApp, &QApplication::focusChanged, &history_, &StoryHistory::endRun);
    wordCounts_ = document_.listen([this](StoryChange) { updateWordCounts(); });
    // The line counted is the one whose box has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this] { updateWordCounts(); });

    // Character 1's gender, status and personality, then character 2's, then the style and the
    // ages: name positions 2, 3, 4, 6, 7, 8, 1, 5.
    for (const std::size_t n : {1, 2, 3, 5, 6, 7, 0, 4}) {
        appendItems(lists_[n], Attributes[n].table);
    }
    // What the design shows is what a new story begins with.
    document_.setStartFields(toStdString(ui_.txtStoryTitle->text()),
                             toStdString(ui_.txtAuthorName->text()), selectedChoices());
    loadRememberedTicks();
    for (int k = 1; k <= ThemeCount; ++k) {
        document_.setTick(k, tickedFolders()[static_cast<std::size_t>(k - 1)]);
    }
    listening_ = document_.listen([this](StoryChange change) { documentChanged(change); });
    connectFields();
}

StoryFields::~StoryFields() {
    // The focus moves while the window is torn down; the word counts are not to follow it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The boxes lose the focus while the window is torn down; nothing is to be committed then.
    for (QLineEdit* box : boxes()) {
        box->removeEventFilter(this);
    }
    listening_.reset();
    wordCounts_.reset();
}

std::array<QLineEdit*, 8> StoryFields::boxes() const {
    return {ui_.txtStoryTitle, ui_.txtAuthorName, ui_.txtStatement, txtAnswer_[0],
            txtAnswer_[1],     txtAnswer_[2],     txtAnswer_[3],    txtAnswer_[4]};
}

// Once the load has set the controls, every change of them reaches the document: the writer's
// own (typed, picked, clicked) as a step of the story's history, one made by code directly.
void StoryFields::connectFields() {
    const std::array<QLineEdit*, 8> all = boxes();
    for (std::size_t n = 0; n < all.size(); ++n) {
        // textEdited comes first: the step takes the document's text as the one before.
        connect(all[n], &QLineEdit::textEdited, this, [this, n, box = all[n]](const QString& text) {
            if (n == 0) {
                history_.typedTitle(text, box->cursorPosition());
            } else if (n == 1) {
                history_.typedAuthor(text, box->cursorPosition());
            } else {
                history_.typedInBox(static_cast<int>(n) - 1, text, box->cursorPosition());
            }
        });
        connect(all[n], &QLineEdit::textChanged, this, [this, n](const QString& text) {
            if (showing_) {
                return;
            }
            if (n == 0) {
                document_.setTitle(toStdString(text));
            } else if (n == 1) {
                document_.setAuthor(toStdString(text));
            } else {
                document_.setBox(static_cast<int>(n) - 1, toStdString(text));
            }
        });
    }
    // currentIndexChanged comes before activated: the step takes the choice before the change.
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        connect(lists_[n], &QComboBox::currentIndexChanged, this, [this, n](int index) {
            if (showing_) {
                return;
            }
            choiceBefore_[n] = document_.choices()[n];
            choicePending_[n] = true;
            document_.setChoice(n, static_cast<std::int16_t>(index));
        });
        connect(lists_[n], &QComboBox::activated, this, [this, n](int index) {
            if (std::exchange(choicePending_[n], false) && document_.choices()[n] == index) {
                history_.chose(n, choiceBefore_[n], index);
            }
        });
    }
    // A tick is remembered for the next run, also one undone.
    for (std::size_t k = 0; k < chkFolder_.size(); ++k) {
        connect(chkFolder_[k], &QCheckBox::toggled, this, [this, k](bool ticked) {
            if (!showing_) {
                document_.setTick(static_cast<int>(k) + 1, ticked);
            }
            RememberTicks(settings_.AppDir, settings_.Separator, tickedFolders());
        });
        connect(chkFolder_[k], &QCheckBox::clicked, this,
                [this, k](bool ticked) { history_.ticked(static_cast<int>(k) + 1, ticked); });
    }
}

Choices StoryFields::selectedChoices() const {
    Choices choices{};
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        choices[n] = static_cast<std::int16_t>(lists_[n]->currentIndex());
    }
    return choices;
}

std::array<bool, ThemeCount> StoryFields::tickedFolders() const {
    std::array<bool, ThemeCount> ticked{};
    for (std::size_t k = 0; k < chkFolder_.size(); ++k) {
        ticked[k] = chkFolder_[k]->isChecked();
    }
    return ticked;
}

// The ticks as the last run left them; the design's where none are remembered. Reading them
// writes nothing back.
void StoryFields::loadRememberedTicks() {
    if (const auto ticks = ReadRememberedTicks(settings_.AppDir, settings_.Separator)) {
        for (std::size_t k = 0; k < chkFolder_.size(); ++k) {
            const QSignalBlocker quiet(chkFolder_[k]);
            chkFolder_[k]->setChecked((*ticks)[k]);
        }
    }
}

// The title box starts with the focus on its start text selected, so the first typing replaces
// it; Tab selects a box's text of its own, the author box's too.
void StoryFields::selectStartText() {
    if (toStdString(ui_.txtStoryTitle->text()) == document_.startTitle()) {
        ui_.txtStoryTitle->selectAll();
    }
}

void StoryFields::documentChanged(StoryChange change) {
    switch (change) {
    case StoryChange::Story:
        showStoryFields();
        keepCutTexts();
        break;
    case StoryChange::PartShown:
        showPartBoxes();
        keepCutTexts();
        break;
    case StoryChange::Replaced:
        showPartBoxes();
        showStoryFields();
        keepCutTexts();
        break;
    case StoryChange::Modified:
    case StoryChange::Committed:
    case StoryChange::File:
        break;
    }
}

void StoryFields::showPartBoxes() {
    showing_ = true;
    ui_.lblStorySection->setText(QStringLiteral("Story Part ") +
                                 QString::number(document_.CurrentPart()));
    showText(ui_.txtStatement, document_.box(1));
    for (std::size_t k = 0; k < txtAnswer_.size(); ++k) {
        showText(txtAnswer_[k], document_.box(static_cast<int>(k) + 2));
    }
    showing_ = false;
}

// A text longer than its box holds is cut by the box: the story holds it as the writer sees it,
// as a commit or a save of the box would take it.
void StoryFields::keepCutTexts() {
    if (toStdString(ui_.txtStoryTitle->text()) != document_.title()) {
        document_.setTitle(toStdString(ui_.txtStoryTitle->text()));
    }
    if (toStdString(ui_.txtAuthorName->text()) != document_.author()) {
        document_.setAuthor(toStdString(ui_.txtAuthorName->text()));
    }
    const std::array<QLineEdit*, 8> all = boxes();
    for (int line = 1; line <= LinesPerPart; ++line) {
        const std::string shown = toStdString(all[static_cast<std::size_t>(line + 1)]->text());
        if (shown != document_.box(line)) {
            document_.setBox(line, shown);
        }
    }
}

void StoryFields::showStoryFields() {
    showing_ = true;
    showText(ui_.txtStoryTitle, document_.title());
    showText(ui_.txtAuthorName, document_.author());
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        lists_[n]->setCurrentIndex(document_.choices()[n]);
    }
    for (std::size_t k = 0; k < chkFolder_.size(); ++k) {
        chkFolder_[k]->setChecked(document_.ticks()[k]);
    }
    showText(ui_.txtStatement, document_.box(1));
    for (std::size_t k = 0; k < txtAnswer_.size(); ++k) {
        showText(txtAnswer_[k], document_.box(static_cast<int>(k) + 2));
    }
    showing_ = false;
}

// The story boxes commit on every focus loss, also when the window loses the activation, so
// typed text is never dropped.
bool StoryFields::eventFilter(QObject* watched, QEvent* event) {
    // A box's own undo gives way to the story's: one history, not one per box.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
            key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y)) {
            // Not taken by the box, the key runs the window's undo or redo action.
            event->ignore();
            return true;
        }
    }
    // Title and author are the story's too, but commit nothing: they live in the document.
    if (event->type() == QEvent::FocusOut && watched != ui_.txtStoryTitle &&
        watched != ui_.txtAuthorName) {
        document_.StoreStoryPart();
    }
    return QObject::eventFilter(watched, event);
}

void StoryFields::updateWordCounts() {
    const int shown = document_.CurrentPart();
    // The part on show as its boxes hold it, the others as the story holds them; read in place,
    // not copied: a story of long lines is megabytes.
    const auto lineWords = [this, shown](int part, int line) {
        return wordTally_.words(
            part, line, part == shown ? document_.box(line) : document_.StoryLines()(part, line));
    };
    std::size_t partWords = 0;
    std::size_t storyWords = 0;
    for (int part = 1; part <= PartCount; ++part) {
        for (int line = 1; line <= LinesPerPart; ++line) {
            const std::size_t words = lineWords(part, line);
            storyWords += words;
            partWords += part == shown ? words : 0;
        }
    }
    QString text = QStringLiteral("Words: ");
    // The line of the story box that has the focus, if one has.
    const QWidget* focus = QApplication::focusWidget();
    if (focus == ui_.txtStatement) {
        text += QStringLiteral("line %1, ").arg(lineWords(shown, 1));
    }
    for (std::size_t k = 0; k < txtAnswer_.size(); ++k) {
        if (focus == txtAnswer_[k]) {
            text += QStringLiteral("line %1, ").arg(lineWords(shown, static_cast<int>(k) + 2));
        }
    }
    text += QStringLiteral("part %1, story %2").arg(partWords).arg(storyWords);
    ui_.lblWords->setText(text);
}

std::string StoryFields::fieldText(const StoryField& field) const {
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

bool StoryFields::fieldOf(const QWidget* focus, StoryField& field, std::size_t& from,
                          std::size_t& to) const {
    if (focus == nullptr) {
        return false;
    }
    if (focus == ui_.txtStoryTitle) {
        field = {StoryField::Kind::Title};
    } else if (focus == ui_.txtAuthorName) {
        field = {StoryField::Kind::Author};
    } else if (focus == ui_.txtStatement) {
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

void StoryFields::selectInField(const StoryField& field, std::size_t start, std::size_t length) {
    QLineEdit* box = nullptr;
    switch (field.kind) {
    case StoryField::Kind::Title:
        box = ui_.txtStoryTitle;
        break;
    case StoryField::Kind::Author:
        box = ui_.txtAuthorName;
        break;
    case StoryField::Kind::Line:
        // As an arrow steps: the part on show goes into the story first.
        document_.bringPart(static_cast<std::int16_t>(field.part));
        box = field.line == 1 ? ui_.txtStatement
                              : txtAnswer_[static_cast<std::size_t>(field.line - 2)];
        break;
    }
    const QString text = box->text();
    box->setFocus(Qt::OtherFocusReason);
    const qsizetype from = positionOf(text, start);
    box->setSelection(from, positionOf(text, start + length) - from);
}

} // namespace yarnloom
