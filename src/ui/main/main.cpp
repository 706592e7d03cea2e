#include "main.h"

#include <QApplication>

#include "settings/settings.h"
#include "spell/dictionaries.h"
#include "ui/chooser/frm_file.h"
#include "ui/main/frm_main.h"
#include "ui/window_icon.h"

namespace yarnloom {

Main::Main() {
    global_.AppDir = CurrentDirectory();
    global_.SpellDictionary = FindDictionary(DictionaryNameForLocale(UserLocale()));
    QApplication::setWindowIcon(yarnloomWindowIcon());
    frmMain_ = std::make_unique<frmMain>(global_, messages_);
    // A new chooser at every showing, without an owner window; it deletes itself on closing.
    frmMain_->setShowChooser([this] { (new frmFile(global_, messages_, *frmMain_))->show(); });
    frmMain_->show();
}

Main::~Main() = default;

} // namespace yarnloom
