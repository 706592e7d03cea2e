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
using yarnloom::testing::control;

namespace {

// Passes every call on to the main window and notes it, with the part to show where it matters;
// the message boxes of the run are noted in the same list.
class RecordingHost : public ChooserHost {
public:
    RecordingHost(ChooserHost& window, const Global& global, std::vector<std::string>& calls)
        : window_(window), global_(global), calls_(calls) {}

    void putLoadedStory() override {
        calls_.push_back("putLoadedStory");
        window_.putLoadedStory();
    }
    void LoadStory() override {
        calls_.push_back("LoadStory part " + std::to_string(global_.CurrentPart));
        window_.LoadStory();
    }
    void takeFolder(const QString& folder) override {
        calls_.push_back("takeFolder " + folder.toStdString());
        window_.takeFolder(folder);
    }
    void showAndEnable() override {
        calls_.push_back("showAndEnable");
        window_.showAndEnable();
    }

private:
    ChooserHost& window_;
    const Global& global_;
    std::vector<std::string>& calls_;
};

class NotingMessageBoxes : public MessageBoxes {
public:
    explicit NotingMessageBoxes(std::vector<std::string>& calls) : calls_(calls) {}
    MessageAnswer show(const std::string& text, const std::string& caption, MessageButtons,
                       MessageIcon) override {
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
        host = std::make_unique<RecordingHost>(w, global, calls);
        w.setShowChooser([this] {
            chooser = new frmFile(global, notingMessages, *host);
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
    global.CurrentPart = 3;
    clickTick();

    // The open command's steps, then CloseChooser, then CloseChooser once more from the unload,
    // where the nested run ends.
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "putLoadedStory",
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
    const std::string homeFolder = global.AppDir;
    global.AppDir = homeFolder + "/missing";
    clickTick();
    global.AppDir = homeFolder;

    EXPECT_EQ(calls, (std::vector<std::string>{
                         "takeFolder " + gamePath().toStdString(),
                         "box Error: Error loading story. Possible invalid story file",
                     }));
    EXPECT_TRUE(chooser);
    EXPECT_FALSE(window->isEnabled());

    // Leaving still runs CloseChooser, nested once through the unload.
    calls.clear();
    chooser->cmdCancel_Click();
    EXPECT_EQ(calls, (std::vector<std::string>{
                         "showAndEnable",
                         "LoadStory part 1",
                         "showAndEnable",
                         "LoadStory part 1",
                     }));
}
