#pragma once

#include <QPointer>

#include <memory>

#include "platform/widgets/message_box.h"
#include "ui/global.h"

namespace yarnloom {

class frmFile;
class frmMain;

// The program's start-up: records the home folder, then shows the main window, whose load
// prepares everything else. Lives as long as the program runs.
class Main {
public:
    Main();
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    Global& global() { return global_; }
    frmMain& mainWindow() { return *frmMain_; }

private:
    Global global_;
    QtMessageBoxes messages_;
    std::unique_ptr<frmMain> frmMain_;
    QPointer<frmFile> chooser_; // the chooser on show, if any; it deletes itself on closing
};

} // namespace yarnloom
