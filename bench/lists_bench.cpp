// The chooser's lists and its opening on generated folders of 1,000, 10,000 and 100,000
// entries, each beside one QDir::entryList of the same folder; and one tick of the title colours
// beside repainting the same two labels. In-process, on the offscreen platform.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <map>

#include "document/story_document.h"
#include "first_paint.h"
#include "platform/widgets/file_list.h"
#include "platform/widgets/folder_list.h"
#include "settings/editor_settings.h"
#include "table_reporter.h"
#include "ui/chooser/frm_file.h"
#include "ui/main/editor.h"
#include "ui/main/frm_main.h"
#include "ui/main/title_colour_player.h"

namespace {

// A folder that nobody has changed for a while, as a game's theme folders are: listings of a
// folder changed within the last seconds are never reused (see platform/host/folder_listing.h).
void ageFolder(const QString& folder) {
    const auto path = std::filesystem::path(folder.toStdString());
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) -
                                               std::chrono::hours(1));
}

QString storyName(int i) {
    static const char* codes[] = {"GMSOOFMN", "CFDPYMWG", "MxxLxFSB", "RSNSSOxT", "LMSAYFMN"};
    return QString::fromLatin1(codes[i % 5]) + QStringLiteral("Story %1 ").arg(i) +
           QString(i % 17, QLatin1Char('w')) + QStringLiteral(".txt");
}

// Generated once per size: a game folder whose Themes folder holds that many stories, and a
// folder holding that many sub-folders.
struct Generated {
    QString game;
    QString themes;
    QString folders;
};

class Scratch {
public:
    const Generated& of(int count) {
        auto found = made_.find(count);
        if (found != made_.end()) {
            return found->second;
        }
        const QString root = dir_.filePath(QString::number(count));
        Generated g{root + "/game", root + "/game/Themes", root + "/folders"};
        QDir().mkpath(g.themes);
        QDir().mkpath(g.folders);
        for (int i = 0; i < count; ++i) {
            QFile file(g.themes + "/" + storyName(i));
            file.open(QIODevice::WriteOnly);
            QDir().mkdir(g.folders + QStringLiteral("/Folder %1").arg(i));
        }
        ageFolder(g.themes);
        ageFolder(g.folders);
        return made_.emplace(count, g).first->second;
    }
    QString art() const { return QStringLiteral(YARNLOOM_ART); }

private:
    QTemporaryDir dir_;
    std::map<int, Generated> made_;
};

Scratch* scratch = nullptr;

// What happens between two user actions: the event loop runs, so listings kept for the action
// that read them expire.
void betweenActions() {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

std::string sizeLabel(int count) {
    return QLocale(QLocale::English).toString(count).toStdString();
}

QStringList entryListFiles(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.txt")}, QDir::Files,
                                  QDir::Name | QDir::IgnoreCase);
}

QStringList entryListFolders(const QString& folder) {
    return QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

// The lists and the chooser on 1,000, 10,000 and 100,000 entries, each pair timed by hand.
void onEachSize(benchmark::internal::Benchmark* bench) {
    bench->MinTime(2)->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(
        benchmark::kMillisecond);
}

// The folder handler's step: set the path, refresh, and the list painted as the user sees it.
void BM_FileList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Generated& g = scratch->of(count);
    yarnloom::FileList list;
    list.setPattern(QStringLiteral("*.txt"));
    list.resize(190, 171);
    list.show();
    state.SetLabel("the file list showing " + sizeLabel(count) +
                   " stories (set, refresh, paint);QDir::entryList");
    yarnloom::bench::measurePair(
        state,
        [&] {
            list.setPath(g.themes);
            list.refresh();
            list.viewport()->repaint();
            betweenActions();
        },
        [&] { benchmark::DoNotOptimize(entryListFiles(g.themes)); });
}
BENCHMARK(BM_FileList)->Apply(onEachSize);

void BM_FolderList(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Generated& g = scratch->of(count);
    yarnloom::FolderList list;
    list.resize(265, 142);
    list.show();
    state.SetLabel("the folder list showing " + sizeLabel(count) +
                   " folders (set, refresh, paint);QDir::entryList");
    bool here = false;
    yarnloom::bench::measurePair(
        state,
        [&] {
            // Alternately the folder and its parent, so that each action opens a folder anew.
            list.setPath(here ? QFileInfo(g.folders).path() : g.folders);
            here = !here;
            list.refresh();
            list.viewport()->repaint();
            betweenActions();
        },
        [&] { benchmark::DoNotOptimize(entryListFolders(g.folders)); });
}
BENCHMARK(BM_FolderList)->Apply(onEachSize);

class SilentMessageBoxes : public yarnloom::MessageBoxes {
public:
    yarnloom::MessageAnswer present(QWidget*, const std::string&, const std::string&,
                                    yarnloom::MessageButtons, yarnloom::MessageIcon) override {
        return yarnloom::MessageAnswer::Ok;
    }
};

// The open button's chooser on a Themes folder holding that many stories, from its load set-up
// to its first painted window.
void BM_ChooserOpen(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const Generated& g = scratch->of(count);
    yarnloom::EditorSettings settings;
    yarnloom::StoryDocument document;
    settings.AppDir = QFileInfo(scratch->art()).path().toStdString();
    SilentMessageBoxes messages;
    yarnloom::Editor editor(settings, document, messages);
    settings.SimGolfDir = (g.game + "/").toStdString();
    state.SetLabel("the chooser opening on " + sizeLabel(count) +
                   " stories, to its first paint;one QDir::entryList");
    yarnloom::bench::measurePair(
        state,
        [&] {
            auto* chooser = new yarnloom::frmFile(settings, messages, editor.chooserHost(),
                                                  yarnloom::ChooserModes::OpenMode);
            bool painted = false;
            yarnloom::bench::onFirstPaint(*chooser, [&] { painted = true; });
            chooser->show();
            while (!painted) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            delete chooser;
            betweenActions();
        },
        [&] { benchmark::DoNotOptimize(entryListFiles(g.themes)); });
}
BENCHMARK(BM_ChooserOpen)->Apply(onEachSize);

// One tick that moves the colours, with the repaint it causes; the reference repaints the same
// two labels with nothing changed.
void BM_TitleTick(benchmark::State& state) {
    yarnloom::EditorSettings settings;
    yarnloom::StoryDocument document;
    settings.AppDir = QFileInfo(scratch->art()).path().toStdString();
    SilentMessageBoxes messages;
    yarnloom::Editor editor(settings, document, messages);
    yarnloom::frmMain& window = editor.window();
    window.show();
    auto* timer = window.findChild<QTimer*>(QStringLiteral("TimerColour"));
    timer->stop(); // only the ticks made here
    betweenActions();
    auto* title = window.findChild<QLabel*>(QStringLiteral("lblMainTitle"));
    auto* footer = window.findChild<QLabel*>(QStringLiteral("lblKesmor"));
    state.SetLabel("one title colour tick, painted;the two labels repainted unchanged");
    yarnloom::bench::measurePair(
        state,
        [&] {
            // As the timer sends its ticks; a tick that only turns to the next colour is
            // followed by one that moves.
            const yarnloom::TitleColourCycle& cycle = window.titleColours().cycle();
            if (cycle.CurrentColour() == cycle.TitleColours(cycle.TargetColour())) {
                QMetaObject::invokeMethod(timer, "timeout");
            }
            QMetaObject::invokeMethod(timer, "timeout");
            QCoreApplication::processEvents();
        },
        [&] {
            title->update();
            footer->update();
            QCoreApplication::processEvents();
        });
}
BENCHMARK(BM_TitleTick)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Scratch made;
    scratch = &made;
    return yarnloom::bench::runBenchmarks(argc, argv);
}
