// What the chooser asks of the main window, and in which order: the calls a confirm makes,
// recorded on their way to the real main window.

#include <QLineEdit>

#include <string>
#include <vector>

#include "support/chooser_fixture.h"
#include "support/controls.h"
#include "ui/chooser/chooser_host.h"

using namespace yarnloom;
using yarnloom::testing::ChooserTest;
using yarnloom::testing::click;
using yarnloom::testing::clickCancel;
using yarnloom::testing::control;

namespace {

// Passes every call on to the main window's host and notes it; the window's own LoadStory runs
// and the message boxes of the run are noted in the same list.
class RecordingHost : public ChooserHost {
public:
    RecordingHost(Editor& editor, StoryDocument& document, std::vector<std::string>& calls)
        : host_(editor.chooserHost()), calls_(calls) {
        listening_ = document.listen([this, &document](StoryChange change) {
            if (change == StoryChange::PartShown) {
                calls_.push_back("LoadStory part " + std::to_string(document.CurrentPart()));
            }
        });
    }

    void takeStory(OpenedStory opened, const std::string& path) override {
        calls_.push_back("takeStory " + opened.story.StoryTitle);
        host_.takeStory(std::move(opened), path);
    }
    void takeFolder(const QString& folder) override {
        calls_.push_back("takeFolder " + folder.toStdString());
        host_.takeFolder(folder);
    }
    void showAndEnable() override {
        calls_.push_back("showAndEnable");
        host_.showAndEnable();
    }
    void showFirstPart() override { host_.showFirstPart(); }

private:
    ChooserHost& host_;
    std::vector<std::string>& calls_;
    StoryDocument::Listening listening_;
};

class NotingMessageBoxes : public MessageBoxes {
public:
    explicit NotingMessageBoxes(std::vector<std::string>& calls) : calls_(calls) {}
    MessageAnswer present(QWidget*, const std::string& text, const std::string& caption,
                          MessageButtons, MessageIcon) override {
        calls_.push_back("box " + caption + ": " + text);
        return MessageAnswer::Ok;
    }

private:
    std::vector<std::string>& calls_;
};

struct ChooserHostTest : ChooserTest {
    std::vector<std::string> calls;
    NotingMessageBoxes notingMessages{calls};
    std::unique_ptr<RecordingHost> host;

    frmFile& showChooser(ChooserModes mode) {
        frmMain& w = open();
        host = std::make_unique<RecordingHost>(editor(), document, calls);
        editor().setShowChooser([this](ChooserModes chosen) {
            chooser = new frmFile(settings, notingMessages, *host, chosen);
            chooser->show();
        });
        control<QLineEdit>(w, "txtDirectory")->setText(gamePath());
        if (mode == ChooserModes::OpenMode) {
            click(w, "cmdOpen");
        } else {
            click(w, "cmdFindFolder");
        }
        EXPECT_TRUE(chooser);
        return *chooser;
    }
};

} // namespace

TEST_F(ChooserHostTest, ASuccessfulOpenShowsPartOneThreeTimesThroughTheNestedClose) {
    copyStory(example("GMSOOFMNLost Ball.txt"), "GMSOOFMNLost Ball.txt");
    showChooser(ChooserModes::OpenMode);
    openFolderLine("Standard");
    selectFile("GMSOOFMNLost Ball.txt");
    document.setCurrentPart(3);
    clickTick();

    // The open command's steps (the story handed over whole, the window showing part 1), then
    // CloseChooser, then CloseChooser once more from the unload, where the nested run ends.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "takeStory Lost Ball",
                         "LoadStory part 1",
                         "showAndEnable",
                         "LoadStory part 1",
                         "showAndEnable",
                         "LoadStory part 1",
                     }));
    EXPECT_EQ(control<QLineEdit>(*window, "txtStoryTitle")->text(), "Lost Ball");
    EXPECT_TRUE(window->isEnabled());
    processDeletes();
    EXPECT_FALSE(chooser);
}

TEST_F(ChooserHostTest, AFailedFolderModeConfirmShowsItsBoxAndKeepsTheDialogOpen) {
    showChooser(ChooserModes::FolderMode);
    chooser->Directory()->setPath(gamePath());
    const std::string homeFolder = settings.AppDir;
    settings.AppDir = homeFolder + "/missing";
    clickTick();
    settings.AppDir = homeFolder;

    EXPECT_EQ(calls, (std::vector<std::string>{
                         "takeFolder " + gamePath().toStdString(),
                         "box Error: Error loading story. Possible invalid story file",
                     }));
    EXPECT_TRUE(chooser);
    EXPECT_FALSE(window->isEnabled());

    // Leaving still runs CloseChooser, nested once through the unload.
    calls.clear();
    clickCancel(*chooser);
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "showAndEnable",
                         "LoadStory part 1",
                         "showAndEnable",
                         "LoadStory part 1",
                     }));
}
