#include "frm_main.h"

#include <QPaintEvent>
#include <QPainter>

#include <array>
#include <string>

#include "platform/look/design_fonts.h"
#include "platform/look/readable_colours.h"
#include "platform/look/sunken_box_style.h"
#include "platform/qt_text.h"
#include "platform/widgets/image_button.h"
#include "platform/widgets/long_line_layout.h"
#include "platform/widgets/screen_fit.h"
#include "platform/widgets/story_text_validator.h"
#include "platform/widgets/window_placement.h"
#include "settings/settings.h"
#include "story/story_text.h"
#include "ui/main/story_fields.h"
#include "ui/main/title_colour_player.h"
#include "ui/window_icon.h"
#include "ui_frm_main.h"

namespace yarnloom {

namespace {

const QColor BackgroundColour(0xC0, 0xC0, 0xC0);

// The captions and the check boxes' ticks keep the window's text colour while the chooser has the
// window disabled, as the title colours do; only the missing input shows that the window waits.
void keepTextColoursWhileDisabled(QWidget& window) {
    QPalette colours = window.palette();
    const QColor text = colours.color(QPalette::Active, QPalette::WindowText);
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colours.setColor(QPalette::Disabled, role, text);
    }
    window.setPalette(colours);
}

std::array<QLineEdit*, 6> partBoxes(const Ui::frmMain& ui) {
    return {ui.txtStatement, ui.txtAnswer_1, ui.txtAnswer_2,
            ui.txtAnswer_3,  ui.txtAnswer_4, ui.txtAnswer_5};
}

// The boxes and lists are sunken: the story's statement and responses white on purple, the
// title, author, folder and the lists in the window's text colour on lavender.
void styleSunkenBoxes(QWidget& window, const Ui::frmMain& ui) {
    const QColor purple(0xC0, 0x00, 0xC0);
    const SunkenBoxColours story{purple, Qt::white, Qt::white, purple};
    const SunkenBoxColours plain{QColor(0xC0, 0xC0, 0xFF),
                                 window.palette().color(QPalette::Active, QPalette::WindowText)};
    for (QLineEdit* box : partBoxes(ui)) {
        styleSunkenBox(*box, story);
    }
    for (QWidget* box : {ui.txtStoryTitle, ui.txtAuthorName, ui.txtDirectory}) {
        styleSunkenBox(*box, plain);
    }
    for (QWidget* list : std::initializer_list<QWidget*>{
             ui.cmbStoryStyle, ui.cmbGender_1, ui.cmbStatus_1, ui.cmbPersonality_1, ui.cmbAge,
             ui.cmbGender_2, ui.cmbStatus_2, ui.cmbPersonality_2}) {
        styleSunkenBox(*list, plain);
    }
}

// The story's own boxes take only what a story file can hold: no line break, which would split
// the line and shift every part after it, and no character the game's code page lacks.
void installTextRules(QWidget& window, const Ui::frmMain& ui) {
    auto* rules = new StoryTextValidator(&window);
    rules->setObjectName(QStringLiteral("storyTextRules"));
    for (QLineEdit* box : {ui.txtStoryTitle, ui.txtAuthorName}) {
        box->setValidator(rules);
        box->setMaxLength(static_cast<int>(MaxFieldChars));
        keepLineLayoutFitted(*box);
    }
    for (QLineEdit* box : partBoxes(ui)) {
        box->setValidator(rules);
        box->setMaxLength(static_cast<int>(MaxFieldChars));
        keepLineLayoutFitted(*box);
    }
}

QString artPath(const EditorSettings& settings, std::string_view name) {
    return toQString(ArtPath(PicturesHome(settings), settings.Separator, name));
}

// The buttons' pictures and the logo; false when one could not be found.
bool loadPictures(const EditorSettings& settings, const Ui::frmMain& ui, qreal pixelRatio) {
    struct Pressable {
        ImageButton* button;
        std::string resting;
        std::string pressed;
    };
    const auto arrow = [](std::string_view side, std::string_view ending) {
        return "Arrow" + std::string(side) + std::string(ending);
    };
    const std::array<Pressable, 5> buttons{{
        {ui.cmdOpen, "OpenStory.gif", "OpenStoryPress.gif"},
        {ui.lblChange_1, arrow("Left", ".gif"), arrow("Left", "Press.gif")},
        {ui.lblChange_2, arrow("Right", ".gif"), arrow("Right", "Press.gif")},
        {ui.cmdFindFolder, "OpenMini.gif", "OpenMiniPress.gif"},
        {ui.cmdSave, "Save.gif", "SavePress.gif"},
    }};
    bool all = true;
    for (const Pressable& each : buttons) {
        each.button->setPictureFiles(artPath(settings, each.resting),
                                     artPath(settings, each.pressed));
        all = each.button->showPicture(artPath(settings, each.resting)) && all;
    }
    all = ui.cmdInfo->showPicture(artPath(settings, "Info.gif")) && all;
    const QPixmap logo = loadPicture(artPath(settings, "KesmorLogo.jpg"), pixelRatio);
    if (logo.isNull()) {
        return false;
    }
    ui.picKesmor->setPixmap(logo);
    ui.picKesmor->resize(logo.deviceIndependentSize().toSize());
    return all;
}

} // namespace

// A fixed single border with a close box only.
frmMain::frmMain(EditorSettings& settings, StoryDocument& document, StoryHistory& history,
                 QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      ui_(std::make_unique<Ui::frmMain>()) {
    background_ = loadPicture(artPath(settings, "back.jpg"), devicePixelRatioF());
    // The form's controls are made at the design's sizes: a line edit lays its text out as it is
    // made, which sized afterwards loads the form's font at the application's size for nothing.
    setUpAtDesignPointSizes(*this, [this] { ui_->setupUi(this); });
    keepTextColoursWhileDisabled(*this);
    styleSunkenBoxes(*this, *ui_);
    keepTextReadable(*this);

    setFixedSize(size());
    carryMainWindowIcon(*this);
    titleColours_ = new TitleColourPlayer(*this, {ui_->lblMainTitle, ui_->lblKesmor});
    // A right-click on the window's background lists its commands with their keys; the boxes keep
    // their own menus.
    setContextMenuPolicy(Qt::ActionsContextMenu);
    installTextRules(*this, *ui_);

    // The window's load, in its order.
    picturesMissing_ = !loadPictures(settings, *ui_, devicePixelRatioF());
    fields_ = std::make_unique<StoryFields>(*ui_, settings, document, history);
    picturesMissing_ = picturesMissing_ || background_.isNull();
    titleColours_->start();

    ui_->txtStoryTitle->setFocus();
    fields_->selectStartText();
    fitToScreen(*this, {BackgroundColour, background_});
    centreOnScreen(*this);
}

frmMain::~frmMain() = default;

void frmMain::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // One rectangle of the region at a time: clipped to the many rectangles left between the
    // controls, Qt draws the picture through its general path, which starts a pool of threads
    // for it; clipped to one rectangle it copies the picture straight, on this thread.
    for (const QRect& part : event->region()) {
        painter.setClipRect(part);
        painter.fillRect(part, BackgroundColour);
        if (!background_.isNull()) {
            painter.drawPixmap(0, 0, background_);
        }
    }
}

void frmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !isEnabled()) {
        emit activatedWhileDisabled();
    }
}

} // namespace yarnloom
