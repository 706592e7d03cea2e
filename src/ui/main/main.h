#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

#include <memory>

#include "document/story_document.h"
#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"

namespace yarnloom {

class Editor;
class QuitSignals;
class frmFile;
class frmMain;

// The story pack the editor's command line gives (yarnloom PACK), made absolute; empty when it
// gives none. The first argument that is not an option and is named as a pack counts.
QString packInArguments(const QStringList& arguments);

// The program's start-up: records the home folder, then shows the editor's main window; the
// editor's load prepares everything else; a pack given on the command line then goes to the
// library's Install Pack. Lives as long as the program runs.
class Main {
public:
    explicit Main(const QStringList& arguments = QCoreApplication::arguments());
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
