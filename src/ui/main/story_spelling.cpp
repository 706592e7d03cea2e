/*
 * Creates the spelling checker for the given line edits and puts off its load until after the
 * window's first paint event. Both failure reports are set and the boxes attached before the load
 * can run, so a failure during it already has a message box to go to. The wait is done by a
 * one-shot event filter on the window, which queues the load and then removes and deletes itself.
 */
#include "story_spelling.h"

#include <QEvent>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "ui/main/box_spelling.h"

namespace yarnloom {

namespace {

// Loads the spelling at the window's first paint, then goes.
class LoadAtFirstPaint : public QObject {
public:
    LoadAtFirstPaint(QWidget& window, BoxSpelling& spelling, const EditorSettings& settings)
        : QObject(&window), spelling_(spelling), settings_(settings) {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            // The zero timer runs the load from the event loop, after this paint event is handled.
            // The checker is the timer's context, so its destruction cancels the load; settings is
            // held by address and must still exist then.
            QTimer::singleShot(0, &spelling_, [spelling = &spelling_, settings = &settings_] {
                spelling->load(settings->SpellDictionary, settings->AppDir, settings->Separator);
            });
            // Deletion is deferred because this object's own eventFilter is still running and its
            // base class is called below.
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    BoxSpelling& spelling_;
    const EditorSettings& settings_;
};

} // namespace

BoxSpelling* checkStorySpelling(QWidget& window, const std::vector<QLineEdit*>& boxes,
                                const EditorSettings& settings, MessageBoxes& messages) {
    auto* spelling = new BoxSpelling(&window);
    spelling->setObjectName(QStringLiteral("spelling"));
    spelling->setReportWordListFailure([&window, &messages](const std::string& path) {
        messages.show(&window,
                      "The word could not be stored in " + path +
                          ".\rIt is known until the program ends, but it will not be "
                          "remembered at the next start",
                      MessageButtons::Ok, MessageIcon::Exclamation);
    });
    spelling->setReportDictionaryFailure([&window, &messages](const std::string& text) {
        messages.show(&window, text, MessageButtons::Ok, MessageIcon::Exclamation);
    });
    for (QLineEdit* box : boxes) {
        spelling->attach(box);
    }
    new LoadAtFirstPaint(window, *spelling, settings);
    return spelling;
}

} // namespace yarnloom
