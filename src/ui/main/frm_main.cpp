#include "frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QPainter>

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
#include "ui/main/box_spelling.h"
#include "ui/main/credits.h"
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

} // namespace

// A fixed single border with a close box only.
frmMain::frmMain(Global& global, MessageBoxes& messages, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::frmMain>()), global_(global), messages_(messages) {
    ui_->setupUi(this);
    applyDesignPointSizes(*this);
    keepTextColoursWhileDisabled();
    txtAnswer_ = {ui_->txtAnswer_1, ui_->txtAnswer_2, ui_->txtAnswer_3, ui_->txtAnswer_4,
                  ui_->txtAnswer_5};
    chkFolder_ = {ui_->chkFolder_1, ui_->chkFolder_2, ui_->chkFolder_3, ui_->chkFolder_4};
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
    DraftTimer_.setParent(this);
    DraftTimer_.setObjectName(QStringLiteral("DraftTimer"));
    DraftTimer_.setInterval(30'000);
    spelling_ = new BoxSpelling(this);
    spelling_->setObjectName(QStringLiteral("spelling"));
    spelling_->setReportWordListFailure([this](const std::string& path) {
        messages_.show("The word could not be stored in " + path +
                           ".\rIt is known until the program ends, but it will not be "
                           "remembered at the next start",
                       "Error", MessageButtons::Ok, MessageIcon::Exclamation);
    });
    connectControls();
    connectKeys();
    installTextRules();

    // The window's load, in its order.
    loadPictures();
    FillCodeTables();
    FillChoiceLists();
    global_.SimGolfDir = ReadDirDat(DirDatPath(global_.AppDir, global_.Separator));
    background_ = loadPicture(artPath("back.jpg"), devicePixelRatioF());
    picturesMissing_ = picturesMissing_ || background_.isNull();
    ui_->txtDirectory->setText(toQString(global_.SimGolfDir));
    global_.CurrentPart = 1;
    InitializeStory();
    StartTitleColours();
    LoadStory();

    ui_->txtStoryTitle->setFocus();
    fitToScreen(*this, {BackgroundColour, background_});
    centreOnScreen(*this);
}

frmMain::~frmMain() {
    // The boxes lose the focus while the window is torn down; nothing is to be committed then.
    for (QLineEdit* box : txtAnswer_) {
        box->removeEventFilter(this);
    }
    ui_->txtStatement->removeEventFilter(this);
    ui_->txtDirectory->removeEventFilter(this);
}

void frmMain::connectControls() {
    connect(ui_->cmdOpen, &ImageButton::clicked, this, &frmMain::cmdOpen_Click);
    connect(ui_->cmdFindFolder, &ImageButton::clicked, this, &frmMain::cmdFindFolder_Click);
    connect(ui_->cmdSave, &ImageButton::clicked, this, &frmMain::cmdSave_Click);
    connect(ui_->cmdInfo, &ImageButton::clicked, this, &frmMain::cmdInfo_Click);
    connect(ui_->lblChange_1, &ImageButton::clicked, this, [this] { lblChange_Click(1); });
    connect(ui_->lblChange_2, &ImageButton::clicked, this, [this] { lblChange_Click(2); });
    connect(ui_->lblMainTitle, &ClickLabel::clicked, this, &frmMain::toggleTitleColours);
    connect(ui_->lblKesmor, &ClickLabel::clicked, this, &frmMain::toggleTitleColours);
    connect(&TimerColour_, &QTimer::timeout, this, &frmMain::TimerColour_Timer);
    connect(&DraftTimer_, &QTimer::timeout, this, &frmMain::DraftTimer_Timer);
    // What a draft holds: the title, author and story boxes and the eight lists.
    std::vector<QLineEdit*> storyBoxes{ui_->txtStoryTitle, ui_->txtAuthorName, ui_->txtStatement};
    storyBoxes.insert(storyBoxes.end(), txtAnswer_.begin(), txtAnswer_.end());
    for (QLineEdit* box : storyBoxes) {
        connect(box, &QLineEdit::textEdited, this, &frmMain::markChanged);
        spelling_->attach(box);
    }
    for (QComboBox* list : lists_) {
        connect(list, &QComboBox::activated, this, &frmMain::markChanged);
    }
    ui_->txtStatement->installEventFilter(this);
    for (QLineEdit* box : txtAnswer_) {
        box->installEventFilter(this);
    }
    ui_->txtDirectory->installEventFilter(this);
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
    }
    for (QLineEdit* box : txtAnswer_) {
        box->setValidator(rules);
    }
}

// --- Pictures ---

QString frmMain::artPath(std::string_view name) const {
    return toQString(ArtPath(global_.AppDir, global_.Separator, name));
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
        QMetaObject::invokeMethod(this, &frmMain::offerDraft, Qt::QueuedConnection);
    }
}

void frmMain::reportMissingPictures() {
    messages_.show("Some pictures could not be found in " +
                       ArtPath(global_.AppDir, global_.Separator, "") +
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
    global_.ThemeFolders = ThemeFolderNames(global_.Separator);
}

// Character 1's gender, status and personality, then character 2's, then the style and the ages:
// name positions 2, 3, 4, 6, 7, 8, 1, 5.
void frmMain::FillChoiceLists() {
    for (const std::size_t n : {1, 2, 3, 5, 6, 7, 0, 4}) {
        appendItems(lists_[n], codeTables_[n]);
    }
}

Choices frmMain::selectedChoices() {
    Choices choices{};
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        choices[n] = static_cast<std::int16_t>(lists_[n]->currentIndex());
    }
    return choices;
}

void frmMain::SaveDirectory() {
    global_.SimGolfDir = toStdString(ui_->txtDirectory->text());
    global_.SimGolfDir = NormaliseGameFolder(global_.SimGolfDir, global_.Separator);
    WriteDirDat(global_.AppDir, global_.Separator, global_.SimGolfDir);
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
                       DirDatPath(global_.AppDir, global_.Separator) +
                       ".\rIt is used until the program ends, but it will not be remembered at "
                       "the next start",
                   "Error", MessageButtons::Ok, MessageIcon::Exclamation);
}

// --- The editor ---

void frmMain::InitializeStory() {
    yarnloom::InitializeStory(global_);
}

void frmMain::LoadStory() {
    const int part = global_.CurrentPart;
    ui_->lblStorySection->setText(QStringLiteral("Story Part ") + QString::number(part));
    ui_->txtStatement->setText(toQString(global_.StoryLines(part, 1)));
    for (int k = 1; k <= 5; ++k) {
        txtAnswer_[static_cast<std::size_t>(k - 1)]->setText(
            toQString(global_.StoryLines(part, k + 1)));
    }
}

void frmMain::StoreStoryPart() {
    const int part = global_.CurrentPart;
    global_.StoryLines(part, 1) = toStdString(ui_->txtStatement->text());
    for (int k = 1; k <= 5; ++k) {
        global_.StoryLines(part, k + 1) =
            toStdString(txtAnswer_[static_cast<std::size_t>(k - 1)]->text());
    }
}

void frmMain::lblChange_Click(int index) {
    StoreStoryPart();
    global_.CurrentPart =
        index == 1 ? PreviousPart(global_.CurrentPart) : NextPart(global_.CurrentPart);
    LoadStory();
    ui_->txtStatement->setFocus(Qt::OtherFocusReason);
}

// The story boxes commit on every focus loss, also when the window loses the activation, so
// typed text is never dropped. The folder box stores the game folder only when the focus moves
// to another control of this window: a message box, the chooser or a disabled window leave
// dir.dat as it was.
bool frmMain::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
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

// --- Buttons ---

void frmMain::cmdOpen_Click() {
    global_.ChooserMode = ChooserModes::OpenMode;
    saveDirectoryReportingFailure();
    setEnabled(false);
    if (showChooser_) {
        showChooser_();
    }
}

void frmMain::cmdFindFolder_Click() {
    global_.ChooserMode = ChooserModes::FolderMode;
    setEnabled(false);
    if (showChooser_) {
        showChooser_();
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
    if (unsaved_ && draftStale_) {
        keepDraft();
    }
    event->accept();
}

void frmMain::setShowChooser(std::function<void()> show) {
    showChooser_ = std::move(show);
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

// --- What the chooser hands back ---

void frmMain::putLoadedStory() {
    forgetDraft();
    for (QLineEdit* box : txtAnswer_) {
        box->clear();
    }
    ui_->txtStatement->clear();
    ui_->txtStoryTitle->setText(toQString(global_.StoryTitle));
    ui_->txtAuthorName->setText(toQString(global_.AuthorName));
    for (std::size_t n = 0; n < lists_.size(); ++n) {
        lists_[n]->setCurrentIndex(global_.LoadedChoices[n]);
    }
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
