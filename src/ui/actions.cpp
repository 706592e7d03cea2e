/*
 * Turns a table of commands into the QActions of one window and ties each to the controls named in
 * its row. A click on a ClickLabel triggers the action, so key and click reach one handler through
 * one check. The controls are looked up by object name, so the window must already have them when
 * makeActions runs.
 */
#include "actions.h"

#include "platform/widgets/click_label.h"

namespace yarnloom {

QList<QAction*> makeActions(QWidget& window, const std::vector<ActionRow>& rows) {
    QList<QAction*> made;
    QStringList keyList;
    for (const ActionRow& row : rows) {
        auto* action = new QAction(QString::fromUtf8(row.text), &window);
        action->setObjectName(QString::fromUtf8(row.id));
        action->setShortcuts(row.keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // The handler is copied into the connection, so the table may be a temporary. With the
        // window as context, the connection ends when the window does.
        QObject::connect(action, &QAction::triggered, &window, [&window, handler = row.handler] {
            if (window.isEnabled()) {
                handler();
            }
        });
        window.addAction(action);
        const QString key =
            row.keys.isEmpty() ? QString() : row.keys.front().toString(QKeySequence::NativeText);
        if (!key.isEmpty() && !action->text().isEmpty()) {
            keyList << key + QStringLiteral(": ") + action->text();
        }
        for (const char* name : row.controls) {
            auto* control = window.findChild<QWidget*>(QString::fromUtf8(name));
            Q_ASSERT(control != nullptr);
            // Q_ASSERT does nothing in a release build; a name that matches no control is passed
            // over there.
            if (control == nullptr) {
                continue;
            }
            // A picture button or a clickable label runs the command as its key does.
            if (auto* clickable = qobject_cast<ClickLabel*>(control)) {
                QObject::connect(clickable, &ClickLabel::clicked, action, &QAction::trigger);
            }
            control->setAccessibleDescription(key);
            if (row.toolTip) {
                control->setToolTip(action->text());
            }
        }
        made.push_back(action);
    }
    // The window tells a screen reader its commands' keys; a lone key of no command adds nothing.
    if (!keyList.isEmpty()) {
        window.setAccessibleDescription(keyList.join(QStringLiteral(", ")));
    }
    return made;
}

} // namespace yarnloom
