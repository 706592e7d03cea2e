// Every window's text at the size its design gives it, whatever size the desktop sets for the
// text of its applications: the editor's, the chooser's and Play Story's in their forms' fonts,
// the library and the windows beside it in the system's face at 9 points.

#include <QAction>
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/look/design_fonts.h"
#include "support/library_fixture.h"
#include "ui/library/reviewed_lines_view.h"
#include "ui/library/story_library.h"
#ifdef YARNLOOM_PACKS
#include "story/coverage.h"
#include "ui/library/export_pack_dialog.h"
#include "ui/library/pack_preview.h"
#endif

using namespace yarnloom;
using namespace yarnloom::testing;

namespace {

// A desktop that sets large text for its applications, from before the first window on.
struct LargeDesktopText : LibraryBesideEditorTest {
    const QFont desktop = QApplication::font();

    LargeDesktopText() {
        QFont large = desktop;
        large.setPointSizeF(15);
        QApplication::setFont(large);
    }
    ~LargeDesktopText() override {
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (each != window.get() && each->isVisible()) {
                each->close();
            }
        }
        QApplication::setFont(desktop);
    }

    static QWidget* shown(const char* type) {
        for (QWidget* each : QApplication::topLevelWidgets()) {
            if (each->isVisible() && each->inherits(type)) {
                return each;
            }
        }
        return nullptr;
    }

    // The window and each of its controls at the size given (the size asked for: under Wine the
    // offscreen platform has no fonts to match it with).
    static void expectSize(const QWidget* w, double points, const char* what) {
        ASSERT_NE(w, nullptr) << what;
        EXPECT_EQ(w->font().pointSizeF(), points) << what;
        for (const QWidget* control : w->findChildren<QWidget*>()) {
            if (control->property("designPointSize").isValid() || control->isWindow()) {
                continue; // a control of its own size, or a window of its own
            }
            EXPECT_EQ(control->font().pointSizeF(), points)
                << what << ": " << control->objectName().toStdString();
        }
    }
};

TEST_F(LargeDesktopText, EveryWindowKeepsTheSizeOfItsDesign) {
    frmMain& w = open();
    EXPECT_EQ(w.font().pointSizeF(), 9.75);
    StoryLibrary& library = showLibrary(w);
    expectSize(&library, SystemFacePointSize, "Story Library");
    // Lost Ball has two copies to compare.
    selectStory(library, "GMSOOFMNLost Ball.txt");
    const struct {
        QWidget* in;
        const char* command;
        const char* window;
        double points;
    } windows[] = {
        {&library, "actCompare", "yarnloom::CompareView", SystemFacePointSize},
        {&library, "actReplace", "yarnloom::ReplaceStories", SystemFacePointSize},
        {&library, "actCommandBar", "yarnloom::CommandBar", SystemFacePointSize},
        {&w, "actHelp", "yarnloom::HelpWindow", SystemFacePointSize},
        {&w, "actEditHistory", "yarnloom::EditHistory", SystemFacePointSize},
        {&w, "actPlay", "yarnloom::PlayWindow", 9.75},
    };
    for (const auto& each : windows) {
        auto* command = each.in->findChild<QAction*>(each.command);
        ASSERT_NE(command, nullptr) << each.command;
        command->trigger();
        QWidget* shownWindow = shown(each.window);
        expectSize(shownWindow, each.points, each.window);
        if (shownWindow != nullptr) {
            shownWindow->close();
        }
    }

    // The dialogs the library asks with.
    expectSize(std::make_unique<ReviewedLinesView>(std::vector<ReviewedChange>{},
                                                   std::vector<RefusedLine>{}, &library)
                   .get(),
               SystemFacePointSize, "Import Reviewed Lines");
#ifdef YARNLOOM_PACKS
    expectSize(std::make_unique<ExportPackDialog>(&library).get(), SystemFacePointSize,
               "Export Pack");
    expectSize(
        std::make_unique<PackPreview>(PackPlan{}, Coverage(0, 3), std::set<std::string>{}, &library)
            .get(),
        SystemFacePointSize, "Install Pack");
#endif
}

} // namespace
