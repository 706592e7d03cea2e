// A draft of six boxes of 1 MiB each restored at the start, against the second the restore may
// take: the time to its boxes shown and spell checked, and the longest the window went without
// handling input meanwhile. Timed from the window made with the question answered at once, and
// from the Yes with the question answered once read, as a writer does: by then the window has
// been painted and the dictionary is in. In-process, on the offscreen platform, with the
// installed en_US dictionary.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "document/story_document.h"
#include "platform/widgets/message_box.h"
#include "settings/editor_settings.h"
#include "spell/dictionaries.h"
#include "story/draft.h"
#include "story/story_text.h"
#include "table_reporter.h"
#include "ui/main/box_spelling.h"
#include "ui/main/editor.h"
#include "ui/main/frm_main.h"

namespace {

// Yes to the restore question, and nothing else shown; the question stays up, the window
// handling its events, until read() holds, when one is given.
class YesMessageBoxes : public yarnloom::MessageBoxes {
public:
    std::function<bool()> read;
    std::function<void()> answered;

protected:
    yarnloom::MessageAnswer present(QWidget*, const std::string&, const std::string&,
                                    yarnloom::MessageButtons buttons,
                                    yarnloom::MessageIcon) override {
        if (buttons == yarnloom::MessageButtons::Ok) {
            return yarnloom::MessageAnswer::Ok;
        }
        while (read && !read()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        if (answered) {
            answered();
        }
        return yarnloom::MessageAnswer::Yes;
    }
};

// The story boxes that have been painted holding a long text with its misspellings underlined.
class PaintedSpelled : public QObject {
public:
    explicit PaintedSpelled(const yarnloom::BoxSpelling& spelling) : spelling_(spelling) {}
    std::set<const QObject*> boxes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !boxes.contains(watched)) {
            const auto* box = static_cast<const QLineEdit*>(watched);
            if (box->text().size() > 1000 && !spelling_.misspelledWords(box).isEmpty()) {
                boxes.insert(watched);
            }
        }
        return false;
    }

private:
    const yarnloom::BoxSpelling& spelling_;
};

// A box's worth of words, a few of every ten misspelled and no two misspellings alike, accented
// letters among them: the most a spelling pass can be given to look up and underline.
std::string fullBox(int box) {
    std::string text;
    for (int n = 0; text.size() + 40 < yarnloom::MaxFieldChars; ++n) {
        text += "the ball went into the rough near caf\xc3\xa9 ";
        // Letters only, as a word is made of: the number in base 26.
        std::string word = "qz" + std::string(1, static_cast<char>('a' + box));
        for (int rest = n; rest > 0; rest /= 26) {
            word += static_cast<char>('a' + rest % 26);
        }
        text += word + " ";
    }
    return text;
}

// The question answered at once (the restore timed from the window made), or once read (timed
// from the Yes).
enum class Answer { AtOnce, OnceRead };

void restoreSixFullBoxes(benchmark::State& state, Answer answer) {
    QTemporaryDir home;
    const QString art = QStringLiteral(YARNLOOM_SOURCE_DIR "/Art");
    QDir().mkpath(home.filePath("Art"));
    for (const QString& name : QDir(art).entryList({"*.gif", "*.jpg"}, QDir::Files)) {
        QFile::copy(art + "/" + name, home.filePath("Art/" + name));
    }
    yarnloom::Draft draft;
    draft.savedAt = "2027-01-01T00:00:00Z";
    draft.title = "Six Full Boxes";
    for (int box = 0; box < yarnloom::LinesPerPart; ++box) {
        draft.boxes[static_cast<std::size_t>(box)] = fullBox(box);
    }
    std::vector<double> restores;
    std::vector<double> stalls;
    for (auto _ : state) {
        yarnloom::EditorSettings settings;
        settings.AppDir = home.path().toStdString();
        settings.SpellDictionary = yarnloom::FindDictionary("en_US");
        QDir(home.filePath("drafts")).removeRecursively();
        yarnloom::KeepDraftFile(yarnloom::DraftFolder(settings.AppDir, '/'), "draft.txt", draft);
        yarnloom::StoryDocument document;
        YesMessageBoxes messages;
        // A tick every 5 ms: the longest gap between two is how long input would have waited.
        QElapsedTimer sinceTick;
        auto start = std::chrono::steady_clock::now();
        double longest = 0;
        yarnloom::BoxSpelling* spelling = nullptr;
        if (answer == Answer::OnceRead) {
            messages.read = [&] { return spelling != nullptr && spelling->loaded(); };
            messages.answered = [&] {
                start = std::chrono::steady_clock::now();
                longest = 0;
                sinceTick.restart();
            };
        }
        QTimer ticks;
        ticks.setInterval(5);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            longest = std::max(longest, static_cast<double>(sinceTick.nsecsElapsed()) / 1e6);
            sinceTick.restart();
        });
        yarnloom::Editor editor(settings, document, messages);
        yarnloom::frmMain& window = editor.window();
        spelling = window.findChild<yarnloom::BoxSpelling*>(QStringLiteral("spelling"));
        window.show();
        sinceTick.start();
        ticks.start();
        // Restored, the dictionary in, and every story box painted with its misspellings
        // underlined.
        PaintedSpelled painted(*spelling);
        for (const char* name : {"txtStatement", "txtAnswer_1", "txtAnswer_2", "txtAnswer_3",
                                 "txtAnswer_4", "txtAnswer_5"}) {
            window.findChild<QLineEdit*>(QString::fromLatin1(name))->installEventFilter(&painted);
        }
        while (!(spelling->loaded() && painted.boxes.size() == yarnloom::LinesPerPart)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const double took =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ticks.stop();
        state.SetIterationTime(took);
        restores.push_back(took * 1000);
        stalls.push_back(longest);
        window.close();
    }
    const auto median = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0.0 : values[values.size() / 2];
    };
    state.counters["ms"] = median(restores);
    state.counters["ref_ms"] = 1000;
    state.counters["ratio"] = median(restores) / 1000;
    state.counters["stall_ms"] = median(stalls);
    state.counters["ref_stall_ms"] = 100;
}

void BM_RestoreSixFullBoxes(benchmark::State& state) {
    state.SetLabel("a draft of six 1 MiB boxes restored at the start, to its boxes spell "
                   "checked;the target");
    restoreSixFullBoxes(state, Answer::AtOnce);
}
BENCHMARK(BM_RestoreSixFullBoxes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RestoreSixFullBoxesFromTheYes(benchmark::State& state) {
    state.SetLabel("a draft of six 1 MiB boxes restored, from the Yes to its boxes spell "
                   "checked, the question answered once read;the target");
    restoreSixFullBoxes(state, Answer::OnceRead);
}
BENCHMARK(BM_RestoreSixFullBoxesFromTheYes)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return yarnloom::bench::runBenchmarks(argc, argv);
}
