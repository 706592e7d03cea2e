#include "main.h"

#include <QApplication>

#include "settings/settings.h"
#include "ui/main/frm_main.h"
#include "ui/window_icon.h"

namespace yarnloom {

Main::Main() {
    global_.AppDir = CurrentDirectory();
    QApplication::setWindowIcon(yarnloomWindowIcon());
    frmMain_ = std::make_unique<frmMain>(global_, messages_);
    frmMain_->show();
}

Main::~Main() = default;

} // namespace yarnloom
