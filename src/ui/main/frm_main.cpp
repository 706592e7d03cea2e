#include "frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <exception>

#include "platform/look/design_fonts.h"
#include "platform/look/readable_colours.h"
#include "platform/look/sunken_box_style.h"
#include "platform/qt_text.h"
#include "platform/widgets/image_button.h"
#include "platform/widgets/screen_fit.h"
#include "platform/widgets/story_text_validator.h"
#include "platform/widgets/window_placement.h"
#include "settings/settings.h"
#include "story/errors.h"
#include "story/story_text.h"
#include "ui/library/story_library.h"
#ifdef YARNLOOM_SPELL
#include "ui/main/box_spelling.h"
#endif
#include "ui/main/chooser_hosting.h"
#include "ui/main/credits.h"
#include "ui/main/draft_keeper.h"
#include "ui/main/edit_history.h"
#include "ui/main/help_window.h"
#include "ui/main/remembered_ticks.h"
#include "ui/main/save_command.h"
#include "ui/main/story_history.h"
#include "ui/window_icon.h"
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

const QColor BackgroundColour(0xC0, 0xC0, 0xC0);

constexpr std::string_view DiscardQuestion =
    "This story has changes that are not saved.\rSave them first?";

} // namespace

// A fixed single border with a close box only.
frmMain::frmMain(EditorSettings& settings, StoryDocument& document, MessageBoxes& messages,
                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::frmMain>()), settings_(settings), document_(document),
      messages_(messages) {
    ui_->setupUi(this);
    applyDesignPointSizes(*this);
    keepTextColoursWhileDisabled();
    txtAnswer_ = {ui_->txtAnswer_1, ui_->txtAnswer_2, ui_->txtAnswer_3, ui_->txtAnswer_4,
                  ui_->txtAnswer_5};
    for (std::size_t k = 0; k < chkFolder_.size(); ++k) {
        chkFolder_[k] =
            findChild<QCheckBox*>(QStringLiteral("chkFolder_%1").arg(Themes[k].checkBox));
        Q_ASSERT(chkFolder_[k] != nullptr);
    }
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        lists_[n] = findChild<QComboBox*>(formObjectName(Attributes[n].list));
        Q_ASSERT(lists_[n] != nullptr);
    }
    styleSunkenBoxes();
    keepTextReadable(*this);

    setFixedSize(size());
    setWindowIcon(yarnloomWindowIcon());
    // A child under its own name, so the tests find it as they find the controls.
    TimerColour_.setParent(this);
    TimerColour_.setObjectName(QStringLiteral("TimerColour"));
    TimerColour_.setInterval(80);
    history_ = new StoryHistory(document_, this);
    drafts_ = new DraftKeeper(settings_, document_, messages_, this);
    save_ =
        std::make_unique<SaveCommand>(settings_, document_, messages_, [this] { SaveDirectory(); });
    chooserHost_ = std::make_unique<MainChooserHost>(*this, document_);
#ifdef YARNLOOM_SPELL
    spelling_ = new BoxSpelling(this);
    spelling_->setObjectName(QStringLiteral("spelling"));
    spelling_->setReportWordListFailure([this](const std::string& path) {
        messages_.show("The word could not be stored in " + path +
                           ".\rIt is known until the program ends, but it will not be "
                           "remembered at the next start",
                       "Error", MessageButtons::Ok, MessageIcon::Exclamation);
    });
    spelling_->setReportDictionaryFailure([this](const std::string& text) {
        messages_.show(text, "Error", MessageButtons::Ok, MessageIcon::Exclamation);
    });
#endif
    connectControls();
    connectKeys();
    connectWordCounts();
    // A right-click on the window's background lists its commands with their keys; the boxes keep
    // their own menus.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    installTextRules();

    // The window's load, in its order.
    loadPictures();
    FillCodeTables();
    FillChoiceLists();
    // What the design shows is what a new story begins with.
    document_.setStartFields(toStdString(ui_->txtStoryTitle->text()),
                             toStdString(ui_->txtAuthorName->text()), selectedChoices());
    settings_.SimGolfDir = ReadDirDat(DirDatPath(settings_.AppDir, settings_.Separator));
    loadRememberedTicks();
    for (int k = 1; k <= ThemeCount; ++k) {
        document_.setTick(k, tickedFolders()[static_cast<std::size_t>(k - 1)]);
    }
    listening_ = document_.listen([this](StoryChange change) { documentChanged(change); });
    connectStoryFields();
    background_ = loadPicture(artPath("back.jpg"), devicePixelRatioF());
    picturesMissing_ = picturesMissing_ || background_.isNull();
    ui_->txtDirectory->setText(toQString(settings_.SimGolfDir));
    document_.setCurrentPart(1);
    InitializeStory();
    StartTitleColours();
    LoadStory();

    ui_->txtStoryTitle->setFocus();
    selectStartText();
    fitToScreen(*this, {BackgroundColour, background_});
    centreOnScreen(*this);
    // A second running copy opens beside the first, not on top of it.
    if (const int others = drafts_->otherRunningCopies(); others > 0) {
        move(pos() + QPoint(32, 32) * others);
    }
}

frmMain::~frmMain() {
    // The focus moves while the window is torn down; the word counts are not to follow it.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
    // The boxes lose the focus while the window is torn down; nothing is to be committed then.
    for (QLineEdit* box : txtAnswer_) {
        box->removeEventFilter(this);
    }
    ui_->txtStatement->removeEventFilter(this);
    ui_->txtDirectory->removeEventFilter(this);
    listening_.reset();
    wordCounts_.reset();
}

// The buttons' and the title's clicks are their actions' (keys.cpp).
void frmMain::connectControls() {
    connect(&TimerColour_, &QTimer::timeout, this, &frmMain::TimerColour_Timer);
    for (QLineEdit* box : storyBoxes()) {
#ifdef YARNLOOM_SPELL
        // The author box holds a name, which no dictionary knows.
        if (box != ui_->txtAuthorName) {
            spelling_->attach(box);
        }
#endif
        box->installEventFilter(this);
    }
    ui_->txtDirectory->installEventFilter(this);
    // A run of typing ends where the focus moves.
    connect(qApp, &QApplication::focusChanged, history_, &StoryHistory::endRun);
}

// Once the load has set the controls, every change of them reaches the document: the writer's
// own (typed, picked, clicked) as a step of the story's history, one made by code directly.
void frmMain::connectStoryFields() {
    const std::array<QLineEdit*, 8> boxes = storyBoxes();
    for (std::size_t n = 0; n < boxes.size(); ++n) {
        // textEdited comes first: the step takes the document's text as the one before.
        connect(boxes[n], &QLineEdit::textEdited, this,
                [this, n, box = boxes[n]](const QString& text) {
                    if (n == 0) {
                        history_->typedTitle(text, box->cursorPosition());
                    } else if (n == 1) {
                        history_->typedAuthor(text, box->cursorPosition());
                    } else {
                        history_->typedInBox(static_cast<int>(n) - 1, text, box->cursorPosition());
                    }
                });
        connect(boxes[n], &QLineEdit::textChanged, this, [this, n](const QString& text) {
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
                history_->chose(n, choiceBefore_[n], index);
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
                [this, k](bool ticked) { history_->ticked(static_cast<int>(k) + 1, ticked); });
    }
}

// The captions and the check boxes' ticks keep the window's text colour while the chooser has the
// window disabled, as the title colours do; only the missing input shows that the window waits.
void frmMain::keepTextColoursWhileDisabled() {
    QPalette colours = palette();
    const QColor text = colours.color(QPalette::Active, QPalette::WindowText);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colours.setColor(QPalette::Disabled, role, text);
    }
    setPalette(colours);
}

// The boxes and lists are sunken: the story's statement and responses white on purple, the
// title, author, folder and the lists in the window's text colour on lavender.
void frmMain::styleSunkenBoxes() {
    const QColor purple(0xC0, 0x00, 0xC0);
    const SunkenBoxColours story{purple, Qt::white, Qt::white, purple};
    const SunkenBoxColours plain{QColor(0xC0, 0xC0, 0xFF),
                                 palette().color(QPalette::Active, QPalette::WindowText)};
    styleSunkenBox(*ui_->txtStatement, story);
    for (QLineEdit* box : txtAnswer_) {
        styleSunkenBox(*box, story);
    }
    for (QWidget* box : {ui_->txtStoryTitle, ui_->txtAuthorName, ui_->txtDirectory}) {
        styleSunkenBox(*box, plain);
    }
    for (QComboBox* list : lists_) {
        styleSunkenBox(*list, plain);
    }
}

// The story's own boxes take only what a story file can hold: no line break, which would split
// the line and shift every part after it, and no character the game's code page lacks.
void frmMain::installTextRules() {
    auto* rules = new StoryTextValidator(this);
    rules->setObjectName(QStringLiteral("storyTextRules"));
    for (QLineEdit* box : {ui_->txtStoryTitle, ui_->txtAuthorName, ui_->txtStatement}) {
        box->setValidator(rules);
        box->setMaxLength(static_cast<int>(MaxFieldChars));
    }
    for (QLineEdit* box : txtAnswer_) {
        box->setValidator(rules);
        box->setMaxLength(static_cast<int>(MaxFieldChars));
    }
}

// --- Pictures ---

QString frmMain::artPath(std::string_view name) const {
    return toQString(ArtPath(PicturesHome(settings_), settings_.Separator, name));
}

bool frmMain::showArt(ImageButton* button, std::string_view name) {
    const bool shown = button->showPicture(artPath(name));
    picturesMissing_ = picturesMissing_ || !shown;
    return shown;
}

void frmMain::loadPictures() {
    struct Pressable {
        ImageButton* button;
        std::string resting;
        std::string pressed;
    };
    const auto arrow = [](std::string_view side, std::string_view ending) {
        return "Arrow" + std::string(side) + std::string(ending);
    };
    const std::array<Pressable, 5> buttons{{
        {ui_->cmdOpen, "OpenStory.gif", "OpenStoryPress.gif"},
        {ui_->lblChange_1, arrow("Left", ".gif"), arrow("Left", "Press.gif")},
        {ui_->lblChange_2, arrow("Right", ".gif"), arrow("Right", "Press.gif")},
        {ui_->cmdFindFolder, "OpenMini.gif", "OpenMiniPress.gif"},
        {ui_->cmdSave, "Save.gif", "SavePress.gif"},
    }};
    for (const Pressable& each : buttons) {
        each.button->setPictureFiles(artPath(each.resting), artPath(each.pressed));
        showArt(each.button, each.resting);
    }
    showArt(ui_->cmdInfo, "Info.gif");
    const QPixmap logo = loadPicture(artPath("KesmorLogo.jpg"), devicePixelRatioF());
    if (logo.isNull()) {
        picturesMissing_ = true;
    } else {
        ui_->picKesmor->setPixmap(logo);
        ui_->picKesmor->resize(logo.deviceIndependentSize().toSize());
    }
}

void frmMain::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundColour);
    if (!background_.isNull()) {
        painter.drawPixmap(0, 0, background_);
    }
    if (!std::exchange(paintedBefore_, true)) {
        QTimer::singleShot(0, this, &frmMain::loadSpelling);
    }
}

void frmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!std::exchange(shownBefore_, true) && picturesMissing_) {
        // Once the window is up, so the user sees which buttons lack their pictures.
        QMetaObject::invokeMethod(this, &frmMain::reportMissingPictures, Qt::QueuedConnection);
    }
    if (!std::exchange(draftOffered_, true)) {
        QMetaObject::invokeMethod(drafts_, &DraftKeeper::offer, Qt::QueuedConnection);
    }
}

void frmMain::reportMissingPictures() {
    messages_.show("Some pictures could not be found in " +
                       ArtPath(PicturesHome(settings_), settings_.Separator, "") +
                       ".\rThe buttons without a picture still work. Start SimGolf Yarnloom from "
                       "the folder that holds its Art folder to see them all",
                   "Error", MessageButtons::Ok, MessageIcon::Exclamation);
}

// --- Lists and folders ---

// The five code tables are constant data of the story core (story/attributes.h); the window
// takes them by name position, then fills the theme folders, which depend on the path style.
void frmMain::FillCodeTables() {
    for (std::size_t n = 0; n < codeTables_.size(); ++n) {
        codeTables_[n] = Attributes[n].table;
    }
    settings_.ThemeFolders = ThemeFolderNames(settings_.Separator);
}

// Character 1's gender, status and personality, then character 2's, then the style and the ages:
// name positions 2, 3, 4, 6, 7, 8, 1, 5.
void frmMain::FillChoiceLists() {
    for (const std::size_t n : {1, 2, 3, 5, 6, 7, 0, 4}) {
        appendItems(lists_[n], codeTables_[n]);
    }
}

Choices frmMain::selectedChoices() const {
    Choices choices{};
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        choices[n] = static_cast<std::int16_t>(lists_[n]->currentIndex());
    }
    return choices;
}

void frmMain::SaveDirectory() {
    settings_.SimGolfDir = toStdString(ui_->txtDirectory->text());
    settings_.SimGolfDir = NormaliseGameFolder(settings_.SimGolfDir, settings_.Separator);
    WriteDirDat(settings_.AppDir, settings_.Separator, settings_.SimGolfDir);
}

void frmMain::saveDirectoryReportingFailure() {
    try {
        SaveDirectory();
    } catch (const std::exception&) {
        reportDirDatFailure();
    }
}

void frmMain::reportDirDatFailure() {
    messages_.show("The SimGolf directory could not be stored in " +
                       DirDatPath(settings_.AppDir, settings_.Separator) +
                       ".\rIt is used until the program ends, but it will not be remembered at "
                       "the next start",
                   "Error", MessageButtons::Ok, MessageIcon::Exclamation);
}

// --- The editor ---

void frmMain::InitializeStory() {
    document_.InitializeStory();
}

void frmMain::LoadStory() {
    document_.LoadStory();
}

void frmMain::StoreStoryPart() {
    document_.StoreStoryPart();
}

std::array<QLineEdit*, 8> frmMain::storyBoxes() const {
    return {ui_->txtStoryTitle, ui_->txtAuthorName, ui_->txtStatement, txtAnswer_[0],
            txtAnswer_[1],      txtAnswer_[2],      txtAnswer_[3],     txtAnswer_[4]};
}

void frmMain::documentChanged(StoryChange change) {
    switch (change) {
    case StoryChange::Story:
        showStoryFields();
        keepCutTexts();
        break;
    case StoryChange::PartShown:
        showPartBoxes();
        keepCutTexts();
        emit partShown(document_.CurrentPart());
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

namespace {

// A box that shows the text already keeps its cursor and selection.
void showText(QLineEdit* box, const std::string& text) {
    const QString shown = toQString(text);
    if (box->text() != shown) {
        box->setText(shown);
    }
}

} // namespace

void frmMain::showPartBoxes() {
    showing_ = true;
    ui_->lblStorySection->setText(QStringLiteral("Story Part ") +
                                  QString::number(document_.CurrentPart()));
    showText(ui_->txtStatement, document_.box(1));
    for (std::size_t k = 0; k < txtAnswer_.size(); ++k) {
        showText(txtAnswer_[k], document_.box(static_cast<int>(k) + 2));
    }
    showing_ = false;
}

// A text longer than its box holds is cut by the box: the story holds it as the writer sees it,
// as a commit or a save of the box would take it.
void frmMain::keepCutTexts() {
    if (toStdString(ui_->txtStoryTitle->text()) != document_.title()) {
        document_.setTitle(toStdString(ui_->txtStoryTitle->text()));
    }
    if (toStdString(ui_->txtAuthorName->text()) != document_.author()) {
        document_.setAuthor(toStdString(ui_->txtAuthorName->text()));
    }
    const std::array<QLineEdit*, 8> boxes = storyBoxes();
    for (int line = 1; line <= LinesPerPart; ++line) {
        const std::string shown = toStdString(boxes[static_cast<std::size_t>(line + 1)]->text());
        if (shown != document_.box(line)) {
            document_.setBox(line, shown);
        }
    }
}

void frmMain::showStoryFields() {
    showing_ = true;
    showText(ui_->txtStoryTitle, document_.title());
    showText(ui_->txtAuthorName, document_.author());
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        lists_[n]->setCurrentIndex(document_.choices()[n]);
    }
    for (std::size_t k = 0; k < chkFolder_.size(); ++k) {
        chkFolder_[k]->setChecked(document_.ticks()[k]);
    }
    showText(ui_->txtStatement, document_.box(1));
    for (std::size_t k = 0; k < txtAnswer_.size(); ++k) {
        showText(txtAnswer_[k], document_.box(static_cast<int>(k) + 2));
    }
    showing_ = false;
}

void frmMain::lblChange_Click(int index) {
    StoreStoryPart();
    document_.setCurrentPart(index == 1 ? PreviousPart(document_.CurrentPart())
                                        : NextPart(document_.CurrentPart()));
    LoadStory();
    ui_->txtStatement->setFocus(Qt::OtherFocusReason);
}

// The story boxes commit on every focus loss, also when the window loses the activation, so
// typed text is never dropped. The folder box stores the game folder only when the focus moves
// to another control of this window: a message box, the chooser or a disabled window leave
// dir.dat as it was.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    // A box's own undo gives way to the story's: one history, not one per box.
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (watched != ui_->txtDirectory &&
            (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
             key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y))) {
            // Not taken by the box, the key runs the window's undo or redo action.
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::FocusOut &&
        (watched == ui_->txtStoryTitle || watched == ui_->txtAuthorName)) {
        // Title and author are the story's too, but commit nothing: they live in the document.
    } else if (event->type() == QEvent::FocusOut) {
        if (watched == ui_->txtDirectory) {
            if (focusMovedWithinWindow(*static_cast<QFocusEvent*>(event))) {
                try {
                    SaveDirectory();
                } catch (const std::exception&) {
                    // Not inside the focus change itself: a modal box there would take the
                    // focus from the control that is just receiving it.
                    QMetaObject::invokeMethod(this, &frmMain::reportDirDatFailure,
                                              Qt::QueuedConnection);
                }
            }
        } else {
            StoreStoryPart();
        }
    }
    return QWidget::eventFilter(watched, event);
}

bool frmMain::focusMovedWithinWindow(const QFocusEvent& event) const {
    if (event.reason() == Qt::ActiveWindowFocusReason || event.reason() == Qt::PopupFocusReason) {
        return false;
    }
    if (!isEnabled() || !isActiveWindow()) {
        return false;
    }
    // By the time the box hears of its focus loss, the application's focus is already on the
    // control that takes it.
    const QWidget* next = QApplication::focusWidget();
    return next != nullptr && next != ui_->txtDirectory && next->window() == this;
}

// The ticks as the last run left them; the design's where none are remembered. Reading them
// writes nothing back.
void frmMain::loadRememberedTicks() {
    if (const auto ticks = ReadRememberedTicks(settings_.AppDir, settings_.Separator)) {
        for (std::size_t k = 0; k < chkFolder_.size(); ++k) {
            const QSignalBlocker quiet(chkFolder_[k]);
            chkFolder_[k]->setChecked((*ticks)[k]);
        }
    }
}

// --- Buttons ---

bool frmMain::mayDropChanges() {
    if (!document_.isModified()) {
        return true;
    }
    switch (messages_.show(std::string(DiscardQuestion), "Yarnloom",
                           MessageButtons::SaveDiscardCancel, MessageIcon::Exclamation)) {
    case MessageAnswer::Save:
        // Its own boxes say how it went; a save asked off or failed keeps the story here.
        return save_->run();
    case MessageAnswer::Discard:
        return drafts_->keepDiscarded();
    default:
        return false;
    }
}

// A story begun afresh: the editor as at the start; the game folder, the ticks, the title
// colours and the window itself stay as they are.
void frmMain::cmdNew_Click() {
    if (!mayDropChanges()) {
        return;
    }
    drafts_->forget();
    document_.startEmpty();
    LoadStory();
    ui_->txtStoryTitle->setFocus(Qt::OtherFocusReason);
    selectStartText();
}

// The title box starts with the focus on its start text selected, so the first typing replaces
// it; Tab selects a box's text of its own, the author box's too.
void frmMain::selectStartText() {
    if (toStdString(ui_->txtStoryTitle->text()) == document_.startTitle()) {
        ui_->txtStoryTitle->selectAll();
    }
}

void frmMain::cmdSave_Click() {
    save_->run();
}

void frmMain::cmdOpen_Click() {
    if (!mayDropChanges()) {
        return;
    }
    ChooserMode_ = ChooserModes::OpenMode;
    saveDirectoryReportingFailure();
    setEnabled(false);
    if (showChooser_) {
        showChooser_(ChooserMode_);
    }
}

void frmMain::cmdFindFolder_Click() {
    ChooserMode_ = ChooserModes::FolderMode;
    setEnabled(false);
    if (showChooser_) {
        showChooser_(ChooserMode_);
    }
}

void frmMain::cmdInfo_Click() {
    messages_.show(std::string(CreditsText), "Credits", MessageButtons::Ok, MessageIcon::None);
}

void frmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isEnabled()) {
        emit activatedWhileDisabled();
    }
}

void frmMain::closeEvent(QCloseEvent* event) {
    // While the chooser has the window disabled it takes no input, its close box included;
    // closing it then would leave the chooser open over a program that has ended.
    if (!isEnabled()) {
        event->ignore();
        return;
    }
    saveDirectoryReportingFailure();
    if (!drafts_->closing()) {
        event->ignore();
        return;
    }
    event->accept();
}

void frmMain::closeForSignal() {
    // No box, no question and no refusal: the program is ending whatever is answered, and a box
    // would keep it from ending (at a log-out nobody is there to answer it).
    try {
        SaveDirectory();
    } catch (const std::exception&) {
    }
    drafts_->closing(false);
    hide();
}

void frmMain::setShowChooser(std::function<void(ChooserModes)> show) {
    showChooser_ = std::move(show);
}

ChooserHost& frmMain::chooserHost() {
    return *chooserHost_;
}

// --- Title colours ---

void frmMain::StartTitleColours() {
    colours_.StartTitleColours();
    TimerColour_.start();
}

void frmMain::TimerColour_Timer() {
    if (colours_.tick()) {
        paintTitleColours();
    }
}

// The labels keep these colours in every state of the window, also while it is disabled; each
// label repaints itself and nothing else, its border still in the window's text colour.
void frmMain::paintTitleColours() {
    const Colour& c = colours_.CurrentColour();
    const QColor back(c[0], c[1], c[2]);
    const QColor text(255 - c[0], 255 - c[1], 255 - c[2]);
    for (TitleLabel* label : {ui_->lblMainTitle, ui_->lblKesmor}) {
        label->setColours(back, text);
    }
}

void frmMain::toggleTitleColours() {
    if (TimerColour_.isActive()) {
        TimerColour_.stop();
    } else {
        TimerColour_.start();
    }
}

const TitleColourCycle& frmMain::titleColours() const {
    return colours_;
}

// --- What the commands read of the window ---

std::array<bool, ThemeCount> frmMain::tickedFolders() const {
    std::array<bool, ThemeCount> ticked{};
    for (std::size_t k = 0; k < chkFolder_.size(); ++k) {
        ticked[k] = chkFolder_[k]->isChecked();
    }
    return ticked;
}

void frmMain::loadSpelling() {
#ifdef YARNLOOM_SPELL
    spelling_->load(settings_.SpellDictionary, settings_.AppDir, settings_.Separator);
#endif
}

void frmMain::takeFolder(const QString& folder) {
    ui_->txtDirectory->setText(folder);
    SaveDirectory();
}

void frmMain::showAndEnable() {
    // Showing the window brings it to the front, so the writer carries on here.
    show();
    raise();
    activateWindow();
    setEnabled(true);
}

} // namespace yarnloom
