#include "main.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "platform/a11y/accessibility.h"
#include "platform/host/quit_signals.h"
#include "settings/settings.h"
#ifdef YARNLOOM_SPELL
#include "spell/dictionaries.h"
#endif
#include "ui/chooser/frm_file.h"
#include "ui/main/editor.h"
#include "ui/main/frm_main.h"

#ifdef YARNLOOM_PACKS
#include "pack/pack_reader.h"
#include "platform/qt_text.h"
#endif

namespace yarnloom {

QString packInArguments(const QStringList& arguments) {
#ifdef YARNLOOM_PACKS
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (!argument.startsWith(QLatin1Char('-')) && isPackFileName(toStdString(argument))) {
            return QFileInfo(argument).absoluteFilePath();
        }
    }
#else
    (void)arguments;
#endif
    return {};
}

Main::Main(const QStringList& arguments) {
    // A folder that cannot be written (Windows' Program Files) keeps the pictures, and the home
    // moves to where the settings and drafts can be kept.
    const std::string start = CurrentDirectory();
    const HomeFolder home = ChooseHomeFolder(start, FallbackHomeFolder(), settings_.Separator);
    settings_.AppDir = home.AppDir;
    if (home.Moved) {
        settings_.ProgramDir = start;
    }
#ifdef YARNLOOM_SPELL
    settings_.SpellDictionary = FindDictionary(DictionaryNameForLocale(UserLocale()));
#endif
    installAccessibility();
    editor_ = std::make_unique<Editor>(settings_, document_, messages_);
    // A new chooser at every showing, without an owner window; it deletes itself on closing.
    editor_->setShowChooser([this](ChooserModes mode) {
        chooser_ = new frmFile(settings_, messages_, editor_->chooserHost(), mode);
        chooser_->show();
    });
    // A window manager raises the window clicked on, also a disabled one; the chooser that
    // disabled it comes back on top, so it is never lost behind its main window.
    QObject::connect(&mainWindow(), &frmMain::activatedWhileDisabled, &mainWindow(), [this] {
        if (chooser_) {
            chooser_->raise();
            chooser_->activateWindow();
        }
    });
    // Asked to end, the program ends as a close does: the draft is kept first.
    quitSignals_ = std::make_unique<QuitSignals>();
    QObject::connect(quitSignals_.get(), &QuitSignals::quitRequested, &mainWindow(), [this] {
        editor_->closeForSignal();
        if (chooser_) {
            chooser_->hide();
        }
        QCoreApplication::quit();
    });
    mainWindow().show();
    if (home.Made) {
        messages_.show(&mainWindow(),
                       "SimGolf Yarnloom cannot write in " + start + ".\rIt keeps dir.dat, " +
                           "its settings and its drafts in " + home.AppDir + " instead",
                       MessageButtons::Ok, MessageIcon::Exclamation);
    }
#ifdef YARNLOOM_PACKS
    // Once the program runs, as a click on Install Pack would come.
    if (const QString pack = packInArguments(arguments); !pack.isEmpty()) {
        QTimer::singleShot(0, &mainWindow(), [this, pack] {
            messages_.afterBoxes([this, pack] { editor_->installPack(pack); });
        });
    }
#else
    (void)arguments; // no packs in this build
#endif
}

Main::~Main() = default;

frmMain& Main::mainWindow() {
    return editor_->window();
}

} // namespace yarnloom
