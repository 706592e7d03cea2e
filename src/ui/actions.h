#pragma once

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

namespace yarnloom {

// One command of a window: the one place that holds its name, text, keys and handler. The
// controls named in controls run it on a click and are described by it: a screen reader reads
// the first key as their description, and a picture button shows the text as its tool tip. Rows
// are written with designated initializers, naming what they set:
//     {.id = "actSave", .text = "Save Story", .keys = {QKeySequence(Qt::CTRL | Qt::Key_S)},
//      .controls = {"cmdSave"}, .handler = [this] { cmdSave_Click(); }}
struct ActionRow {
    const char* id = nullptr;      // the QAction's object name, e.g. "actSave"
    const char* text = nullptr;    // what it does, as the tool tip of its picture button says it
    QList<QKeySequence> keys = {}; // the first is the one the README and the descriptions name
    std::vector<const char*> controls = {}; // the window's controls that run it, by object name
    bool toolTip = true;                    // the controls take the text as their tool tip
    std::function<void()> handler = {};
    // The keys are this control's own (by object name): they work while it has the focus, as a
    // list's Return does, and are no shortcuts of the window; the form describes them, and the
    // window's description leaves them out.
    const char* keysIn = nullptr;
};

// Makes one QAction per row, children of window, their keys active anywhere in it while it is
// active and enabled: a disabled window takes no keys, even when the window manager hands it the
// activation. The window's own accessible description lists each key with its text ("Ctrl+N: New
// Story, Ctrl+S: Save Story, ..."), so a screen reader can tell what the window offers. A control
// that is a picture button, a clickable label or a push button runs its row's action on a click.
// Each action keeps its row's controls in its property "controls" (a QStringList), so a test can
// hold the window against its table. Returns the actions in the table's order.
QList<QAction*> makeActions(QWidget& window, const std::vector<ActionRow>& rows);

} // namespace yarnloom
