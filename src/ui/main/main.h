#pragma once

#include <QPointer>

#include <memory>

#include "document/story_document.h"
#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"

namespace yarnloom {

class Editor;
class QuitSignals;
class frmFile;
class frmMain;

// The program's start-up: records the home folder, then shows the editor's main window; the
// editor's load prepares everything else. Lives as long as the program runs.
class Main {
public:
    Main();
    ~Main();
    Main(const Main&) = delete;
    Main& operator=(const Main&) = delete;

    EditorSettings& settings() { return settings_; }
    StoryDocument& document() { return document_; }
    frmMain& mainWindow();

private:
    EditorSettings settings_;
    StoryDocument document_;
    QtMessageBoxes messages_;
    std::unique_ptr<Editor> editor_;
    std::unique_ptr<QuitSignals> quitSignals_;
    QPointer<frmFile> chooser_; // the chooser on show, if any; it deletes itself on closing
};

} // namespace yarnloom
