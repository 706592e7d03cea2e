#pragma once

#include <QApplication>
#include <QPointer>

#include "platform/widgets/drive_list.h"
#include "platform/widgets/file_list.h"
#include "platform/widgets/folder_list.h"
#include "platform/widgets/image_button.h"
#include "support/controls.h"
#include "support/main_window_fixture.h"
#include "support/qt_input.h"
#include "ui/chooser/frm_file.h"

namespace yarnloom::testing {

// The chooser's cancel button, clicked as the user does.
inline void clickCancel(frmFile& chooser) {
    QTest::mouseClick(chooser.cmdCancel(), Qt::LeftButton, {}, QPoint(10, 10));
}

// The main window with its open and browse buttons wired to the chooser as Main wires them.
// A game folder with its four theme folders and a stray "*.txt" file in Themes.
struct ChooserTest : MainWindowTest {
    QPointer<frmFile> chooser;
    int chooserShowings = 0;

    ChooserTest() {
        makeThemes();
        writeBytes(game.path().toStdString() + "/Themes/readme.txt", "x\r\n");
    }

    ~ChooserTest() override { delete chooser.data(); }

    frmMain& openMain() {
        frmMain& w = open();
        editor().setShowChooser([this](ChooserModes mode) {
            ++chooserShowings;
            chooser = new frmFile(settings, messages, editor().chooserHost(), mode);
            chooser->show();
        });
        return w;
    }

    QString gamePath() const { return native(game.path()); }
    QString themesPath() const { return native(game.path() + "/Themes"); }

    // The open button with the folder box holding the game folder, or another folder.
    frmFile& openInOpenMode(const QString& folder = QString()) {
        frmMain& w = window ? *window : openMain();
        control<QLineEdit>(w, "txtDirectory")->setText(folder.isEmpty() ? gamePath() : folder);
        click(w, "cmdOpen");
        EXPECT_TRUE(chooser);
        return *chooser;
    }

    frmFile& openInFolderMode() {
        frmMain& w = window ? *window : openMain();
        click(w, "cmdFindFolder");
        EXPECT_TRUE(chooser);
        return *chooser;
    }

    // Puts a story file into a theme folder, from the examples or the test fixtures.
    std::string copyStory(const std::string& from, const std::string& name,
                          const char* theme = "Standard") {
        const std::string to = game.path().toStdString() + "/Themes/" + theme + "/" + name;
        writeBytes(to, readBytes(from));
        return to;
    }

    static std::string example(const std::string& name) {
        return std::string(YARNLOOM_SOURCE_DIR) + "/examples/" + name;
    }
    static std::string fixture(const std::string& name) {
        return std::string(YARNLOOM_FIXTURES) + "/" + name;
    }

    // Opens a line of the folder list as the user does, with a double-click.
    void openFolderLine(const QString& text) {
        FolderList* list = chooser->Directory();
        for (QTreeWidgetItem* line : list->lines()) {
            if (line->text(0) == text) {
                list->scrollToItem(line);
                doubleClickAt(list->viewport(), list->visualItemRect(line).center());
                return;
            }
        }
        ADD_FAILURE() << "no folder line " << text.toStdString();
    }

    void selectFile(const QString& name) {
        FileList* list = chooser->Filename();
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->scrollToItem(found.front());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.front()).center());
    }

    void clickTick() { QTest::mouseClick(chooser->cmdOpen(), Qt::LeftButton, {}, QPoint(10, 10)); }

    // The dialog deletes itself once the event loop has run.
    static void processDeletes() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QStringList fileNames() const {
        QStringList names;
        for (int i = 0; i < chooser->Filename()->count(); ++i) {
            names << chooser->Filename()->item(i)->text();
        }
        return names;
    }
};

} // namespace yarnloom::testing
