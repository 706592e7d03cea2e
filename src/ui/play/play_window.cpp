#include "play_window.h"

#include <QScrollBar>

#include "platform/look/design_fonts.h"
#include "platform/look/readable_colours.h"
#include "platform/qt_text.h"
#include "story/text.h"
#include "ui/window_icon.h"
#include "ui_play_window.h"

namespace yarnloom {

namespace {

const QString OnHold = QStringLiteral("The story is on hold.");
const QString Complete = QStringLiteral("The story is complete.");
const QString NotFinished = QStringLiteral("This part is not finished.");

QString partHeading(int part) {
    return QStringLiteral("Part %1 of %2").arg(part).arg(PartCount);
}

// A label a reader hears by its name, with the text it shows as its description: Qt gives a
// named label's text to no screen reader.
void showText(QLabel* label, const QString& text) {
    label->setText(text);
    label->setAccessibleDescription(text);
}

// A button's text shows "&" as a mnemonic; a response shows it as it is.
QString buttonText(const std::string& text) {
    return toQString(text).replace(QChar('&'), QStringLiteral("&&"));
}

// One paragraph of All Branches: the text as typed, blanks kept, no markup taken from it, then
// what follows it.
QString paragraph(const QString& text, const QString& style = {}, const QString& after = {}) {
    return QStringLiteral("<p style=\"white-space: pre-wrap; margin-top: 3px; "
                          "margin-bottom: 3px;%1\">%2%3</p>")
        .arg(style, text.toHtmlEscaped(), after);
}

// The focus goes to control, also when it has it already, so a reader hears its new text.
void moveFocusTo(QWidget* control) {
    if (control->hasFocus()) {
        control->clearFocus();
    }
    control->setFocus(Qt::OtherFocusReason);
}

} // namespace

// A normal window of its own, not owned by the editor's window, so that the editor's being
// disabled (while the chooser is open) leaves it playable.
PlayWindow::PlayWindow(std::uint32_t seed, QWidget* parent)
    : QWidget(parent, Qt::Window), ui_(std::make_unique<Ui::PlayWindow>()), play_(seed) {
    ui_->setupUi(this);
    applyDesignPointSizes(*this);
    setWindowIcon(yarnloomWindowIcon());
    // The program ends with the editor's window, whether or not this one is open.
    setAttribute(Qt::WA_QuitOnClose, false);
    // The characters' line stands on the window's own lilac, where a dark desktop's light text
    // would not read; the rest stands on the system's colours inside the tabs.
    QPalette characters = ui_->lblCharacters->palette();
    for (const QPalette::ColorGroup group :
         {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        characters.setColor(group, QPalette::WindowText,
                            readableTextColour(characters.color(group, QPalette::WindowText),
                                               palette().color(group, QPalette::Window)));
    }
    ui_->lblCharacters->setPalette(characters);
    cmdResponse_ = {ui_->cmdResponse_1, ui_->cmdResponse_2, ui_->cmdResponse_3, ui_->cmdResponse_4,
                    ui_->cmdResponse_5};
    lblKey_ = {ui_->lblKey_1, ui_->lblKey_2, ui_->lblKey_3, ui_->lblKey_4, ui_->lblKey_5};
    for (int k = 1; k <= 5; ++k) {
        connect(cmdResponse_[static_cast<std::size_t>(k - 1)], &QPushButton::clicked, this,
                [this, k] { cmdResponse_Click(k); });
    }
    connect(ui_->cmdResume, &QPushButton::clicked, this, &PlayWindow::cmdResume_Click);
    connect(ui_->cmdPlayAgain, &QPushButton::clicked, this, &PlayWindow::cmdPlayAgain_Click);
    connectKeys();
    showPlay(false);
}

PlayWindow::~PlayWindow() = default;

void PlayWindow::play(const Draft& story, int fromPart) {
    play_.start(DraftGrid(story), fromPart >= 1 && fromPart <= PartCount ? fromPart : 1);
    played_ = true;
    showStory(story);
    ui_->tabPlay->setCurrentWidget(ui_->tabConversation);
    ui_->txtBranches->verticalScrollBar()->setValue(0);
    showPlay(true);
    show();
    raise();
    activateWindow();
}

void PlayWindow::followDocument(StoryDocument& document) {
    listening_ = document.listen([this, &document](StoryChange change) {
        if (change == StoryChange::Committed || change == StoryChange::PartShown) {
            follow(document.currentDraft());
        }
    });
}

void PlayWindow::follow(const Draft& story) {
    if (!played_ || !isVisible()) {
        return;
    }
    const PlayState before = play_.state();
    play_.follow(DraftGrid(story));
    showStory(story);
    // The reader hears of a change of state, not of every changed text.
    showPlay(play_.state() != before);
}

void PlayWindow::cmdResponse_Click(int index) {
    if (play_.choose(static_cast<std::size_t>(index - 1))) {
        showPlay(true);
    }
}

void PlayWindow::cmdResume_Click() {
    if (play_.resume()) {
        showPlay(true);
    }
}

void PlayWindow::cmdPlayAgain_Click() {
    if (play_.playAgain()) {
        showPlay(true);
    }
}

void PlayWindow::pressShownButton() {
    if (ui_->tabPlay->currentWidget() != ui_->tabConversation) {
        return;
    }
    for (QPushButton* button : {ui_->cmdResume, ui_->cmdPlayAgain}) {
        if (button->isVisibleTo(this)) {
            button->click();
            return;
        }
    }
    for (QPushButton* button : cmdResponse_) {
        if (button->hasFocus() && button->isVisibleTo(this)) {
            button->click();
            return;
        }
    }
}

void PlayWindow::stepBack() {
    if (ui_->tabPlay->currentWidget() == ui_->tabConversation && play_.back()) {
        showPlay(true);
    }
}

void PlayWindow::showConversation() {
    QString html;
    if (played_) {
        for (const PassedPart& passed : play_.conversation()) {
            html += paragraph(toQString(passed.statement), QStringLiteral(" margin-top: 6px;"));
            html += paragraph(toQString(passed.response), QStringLiteral(" margin-left: 18px;"),
                              QStringLiteral(" \u2014 <i>") + partHeading(passed.part) +
                                  QStringLiteral("</i>"));
        }
    }
    ui_->txtConversation->setHtml(html);
    ui_->txtConversation->setVisible(!html.isEmpty());
    // The latest part passed is the one nearest to the part on show.
    QScrollBar* scroll = ui_->txtConversation->verticalScrollBar();
    scroll->setValue(scroll->maximum());
}

void PlayWindow::showPlay(bool moveFocus) {
    const PlayState state = play_.state();
    const bool choosing = state == PlayState::Choosing;
    const bool complete = state == PlayState::Complete;
    showText(ui_->lblPart, played_ ? partHeading(play_.part()) : QString());
    showText(ui_->lblStatement, played_ ? toQString(play_.statement()) : QString());
    ui_->lblPart->setVisible(!complete);
    ui_->lblStatement->setVisible(!complete);
    for (std::size_t k = 0; k < cmdResponse_.size(); ++k) {
        const bool offered = choosing && k < play_.order().size();
        cmdResponse_[k]->setText(offered ? buttonText(play_.response(k)) : QString());
        cmdResponse_[k]->setVisible(offered);
        lblKey_[k]->setVisible(offered);
    }
    const QString outcome = state == PlayState::OnHold                  ? OnHold
                            : complete                                  ? Complete
                            : played_ && state == PlayState::Unfinished ? NotFinished
                                                                        : QString();
    showText(ui_->lblOutcome, outcome);
    ui_->lblOutcome->setVisible(!outcome.isEmpty());
    ui_->cmdResume->setVisible(state == PlayState::OnHold);
    ui_->cmdPlayAgain->setVisible(complete);
    showConversation();
    if (moveFocus) {
        moveFocusTo(choosing ? ui_->lblStatement : ui_->lblOutcome);
    }
}

void PlayWindow::showStory(const Draft& story) {
    showText(ui_->lblCharacters, toQString(CharacterLine(story.choices)));
    showBranches(story);
}

void PlayWindow::showBranches(const Draft& story) {
    const QString indent = QStringLiteral(" margin-left: 18px;");
    QString html;
    if (!isBlank(story.title)) {
        html += QStringLiteral("<h2 style=\"white-space: pre-wrap;\">%1</h2>")
                    .arg(toQString(trimBlanks(story.title)).toHtmlEscaped());
    }
    if (!story.author.empty()) {
        html += paragraph(QStringLiteral("by ") + toQString(story.author));
    }
    const auto parts = AllBranches(DraftGrid(story));
    for (std::size_t n = 0; n < parts.size(); ++n) {
        const PartBranches& part = parts[n];
        html += QStringLiteral("<h3 style=\"margin-top: 14px; margin-bottom: 0px;\">%1</h3>")
                    .arg(partHeading(static_cast<int>(n) + 1));
        if (!part.statement.empty()) {
            html += paragraph(toQString(part.statement), QStringLiteral(" margin-top: 6px;"));
        }
        for (const Branch& branch : part.responses) {
            html += paragraph(toQString(branch.text), indent,
                              branch.movesOn ? QStringLiteral(" \u2014 <i>moves on</i>")
                                             : QStringLiteral(" \u2014 <i>on hold</i>"));
        }
        if (!part.complete) {
            html += paragraph(NotFinished, QStringLiteral(" font-weight: bold;"));
        }
    }
    // An edit in the editor leaves the page where the writer was reading.
    QScrollBar* scroll = ui_->txtBranches->verticalScrollBar();
    const int at = scroll->value();
    ui_->txtBranches->setHtml(html);
    scroll->setValue(at);
}

} // namespace yarnloom
