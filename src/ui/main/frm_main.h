#pragma once

#include <QPixmap>
#include <QWidget>

#include <memory>

#include "document/story_document.h"
#include "settings/editor_settings.h"

namespace Ui {
class frmMain;
}

namespace yarnloom {

class StoryFields;
class StoryHistory;
class TitleColourPlayer;

// The main window, a view of the story document: its form's controls, the pictures, the
// background and the title colours. Its story boxes, lists and ticks follow the document (see
// StoryFields); what its buttons and keys run is the editor's (see editor.h). Constructing it
// runs the window's load of what it shows: pictures, choice lists, the background and the title
// colours, fitted to the screen and centred.
class frmMain : public QWidget {
    Q_OBJECT

public:
    frmMain(EditorSettings& settings, StoryDocument& document, StoryHistory& history,
            QWidget* parent = nullptr);
    ~frmMain() override;

    // The form's controls, for the commands that run on them.
    Ui::frmMain& form() { return *ui_; }
    StoryFields& fields() { return *fields_; }
    TitleColourPlayer& titleColours() { return *titleColours_; }
    // Some of the pictures could not be found: their buttons show none.
    bool picturesMissing() const { return picturesMissing_; }

signals:
    // The disabled window was activated (a click on it, the task switcher): whatever disabled
    // it, the chooser, is to come to the front again.
    void activatedWhileDisabled();

protected:
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<Ui::frmMain> ui_;
    // Destroyed before the controls, so that their teardown commits and counts nothing.
    std::unique_ptr<StoryFields> fields_;
    TitleColourPlayer* titleColours_ = nullptr;
    QPixmap background_;
    bool picturesMissing_ = false;
};

} // namespace yarnloom
