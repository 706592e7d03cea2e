#pragma once

#include <QObject>
#include <QString>

#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"

class QFocusEvent;
class QLineEdit;

namespace yarnloom {

// The main window's folder box and the game folder it stands for, remembered in dir.dat. The box
// stores the folder when the focus moves on to another control of its window: a message box, the
// chooser or a disabled window leave dir.dat as it was.
class GameFolderBox : public QObject {
public:
    // The box shows the folder dir.dat holds (read into settings.SimGolfDir before).
    GameFolderBox(QLineEdit& box, EditorSettings& settings, MessageBoxes& messages);
    ~GameFolderBox() override;

    // SimGolfDir becomes the folder box's text, ending in a separator unless empty, and dir.dat is
    // rewritten with it. Throws Error when dir.dat cannot be written; SimGolfDir is updated then.
    void SaveDirectory();
    // SaveDirectory for the callers that have no guard of their own: a failure is shown and
    // the program carries on.
    void saveReportingFailure();
    // The chooser's step: the box takes folder, then the game folder is stored. Throws Error when
    // dir.dat cannot be written; the box and SimGolfDir have changed by then.
    void takeFolder(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool focusMovedWithinWindow(const QFocusEvent& event) const;
    void reportDirDatFailure();

    QLineEdit& box_;
    EditorSettings& settings_;
    MessageBoxes& messages_;
};

} // namespace yarnloom
