#include "frm_main.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QPainter>
#include <QScreen>

#include "platform/image_button.h"
#include "settings/settings.h"
#include "story/errors.h"
#include "ui/main/credits.h"
#include "ui/window_icon.h"
#include "ui_frm_main.h"

namespace yarnloom {

namespace {

QString toQString(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string toStdString(const QString& text) {
    return text.toStdString();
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
    txtAnswer_ = {ui_->txtAnswer_1, ui_->txtAnswer_2, ui_->txtAnswer_3, ui_->txtAnswer_4,
                  ui_->txtAnswer_5};
    chkFolder_ = {ui_->chkFolder_1, ui_->chkFolder_2, ui_->chkFolder_3, ui_->chkFolder_4};

    setFixedSize(size());
    setWindowIcon(yarnloomWindowIcon());
    TimerColour_.setInterval(80);
    connectControls();
    connectKeys();

    // The window's load, in its order.
    loadPictures();
    FillCodeTables();
    FillChoiceLists();
    global_.SimGolfDir = ReadDirDat(DirDatPath(global_.AppDir, global_.Separator));
    background_ = loadPicture(artPath("back.jpg"));
    picturesMissing_ = picturesMissing_ || background_.isNull();
    ui_->txtDirectory->setText(toQString(global_.SimGolfDir));
    global_.CurrentPart = 1;
    InitializeStory();
    StartTitleColours();
    LoadStory();

    ui_->txtStoryTitle->setFocus();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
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
    ui_->txtStatement->installEventFilter(this);
    for (QLineEdit* box : txtAnswer_) {
        box->installEventFilter(this);
    }
    ui_->txtDirectory->installEventFilter(this);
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
    const QPixmap logo = loadPicture(artPath("KesmorLogo.jpg"));
    if (logo.isNull()) {
        picturesMissing_ = true;
    } else {
        ui_->picKesmor->setPixmap(logo);
        ui_->picKesmor->resize(logo.size());
    }
}

void frmMain::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), BackgroundColour);
    if (!background_.isNull()) {
        painter.drawPixmap(0, 0, background_);
    }
}

void frmMain::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!std::exchange(shownBefore_, true) && picturesMissing_) {
        // Once the window is up, so the user sees which buttons lack their pictures.
        QMetaObject::invokeMethod(this, &frmMain::reportMissingPictures, Qt::QueuedConnection);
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

// The code tables themselves are constant data of the story core; only the theme folders
// depend on the path style.
void frmMain::FillCodeTables() {
    global_.ThemeFolders = ThemeFolderNames(global_.Separator);
}

void frmMain::FillChoiceLists() {
    for (int i = 1; i <= 2; ++i) {
        appendItems(cmbGender(i), GenderCodes);
        appendItems(cmbStatus(i), StatusCodes);
        appendItems(cmbPersonality(i), PersonalityCodes);
    }
    appendItems(cmbStoryStyle(), StyleCodes);
    appendItems(cmbAge(), AgeCodes);
}

Choices frmMain::selectedChoices() {
    Choices choices{};
    for (int n = 1; n <= AttributeCount; ++n) {
        choices[static_cast<std::size_t>(n - 1)] =
            static_cast<std::int16_t>(attributeList(n)->currentIndex());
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
    } catch (const Error&) {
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
        txtAnswer(k)->setText(toQString(global_.StoryLines(part, k + 1)));
    }
}

void frmMain::StoreStoryPart() {
    const int part = global_.CurrentPart;
    global_.StoryLines(part, 1) = toStdString(ui_->txtStatement->text());
    for (int k = 1; k <= 5; ++k) {
        global_.StoryLines(part, k + 1) = toStdString(txtAnswer(k)->text());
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
                } catch (const Error&) {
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

// Through the labels' own style sheets, which also hold while the window is disabled.
void frmMain::paintTitleColours() {
    const Colour& c = colours_.CurrentColour();
    const QColor back(c[0], c[1], c[2]);
    const QColor text(255 - c[0], 255 - c[1], 255 - c[2]);
    const QString sheet =
        QStringLiteral("background-color: %1; color: %2;").arg(back.name(), text.name());
    ui_->lblMainTitle->setStyleSheet(sheet);
    ui_->lblKesmor->setStyleSheet(sheet);
}

void frmMain::toggleTitleColours() {
    if (TimerColour_.isActive()) {
        TimerColour_.stop();
    } else {
        TimerColour_.start();
    }
}

bool frmMain::titleColoursRunning() const {
    return TimerColour_.isActive();
}
const TitleColourCycle& frmMain::titleColours() const {
    return colours_;
}

// --- Controls ---

QLineEdit* frmMain::txtDirectory() {
    return ui_->txtDirectory;
}
QLineEdit* frmMain::txtStoryTitle() {
    return ui_->txtStoryTitle;
}
QLineEdit* frmMain::txtAuthorName() {
    return ui_->txtAuthorName;
}
QLineEdit* frmMain::txtStatement() {
    return ui_->txtStatement;
}
QLineEdit* frmMain::txtAnswer(int k) {
    return txtAnswer_.at(static_cast<std::size_t>(k - 1));
}
QComboBox* frmMain::cmbStoryStyle() {
    return ui_->cmbStoryStyle;
}
QComboBox* frmMain::cmbGender(int i) {
    return i == 1 ? ui_->cmbGender_1 : ui_->cmbGender_2;
}
QComboBox* frmMain::cmbStatus(int i) {
    return i == 1 ? ui_->cmbStatus_1 : ui_->cmbStatus_2;
}
QComboBox* frmMain::cmbPersonality(int i) {
    return i == 1 ? ui_->cmbPersonality_1 : ui_->cmbPersonality_2;
}
QComboBox* frmMain::cmbAge() {
    return ui_->cmbAge;
}
QCheckBox* frmMain::chkFolder(int k) {
    return chkFolder_.at(static_cast<std::size_t>(k - 1));
}
ImageButton* frmMain::lblChange(int i) {
    return i == 1 ? ui_->lblChange_1 : ui_->lblChange_2;
}

QComboBox* frmMain::attributeList(int namePosition) {
    switch (namePosition) {
    case 1:
        return cmbStoryStyle();
    case 2:
        return cmbGender(1);
    case 3:
        return cmbStatus(1);
    case 4:
        return cmbPersonality(1);
    case 5:
        return cmbAge();
    case 6:
        return cmbGender(2);
    case 7:
        return cmbStatus(2);
    case 8:
        return cmbPersonality(2);
    default:
        return nullptr;
    }
}

Global& frmMain::global() {
    return global_;
}
MessageBoxes& frmMain::messages() {
    return messages_;
}

} // namespace yarnloom
