#include "actions.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QStringList>

#include "platform/widgets/click_label.h"
#include "ui/command_bar.h"

namespace yarnloom {

namespace {

// A control's own keys for an action, as a list's Return is its own: they work while the
// control has the focus, whatever window is active, and the control sees them no more.
class OwnKeys : public QObject {
public:
    OwnKeys(QAction* action, QList<QKeySequence> keys, QObject* parent)
        : QObject(parent), action_(action), keys_(std::move(keys)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Enter on the keypad is Enter.
            const QKeySequence pressed(QKeyCombination(key->modifiers() & ~Qt::KeypadModifier,
                                                       static_cast<Qt::Key>(key->key())));
            if (keys_.contains(pressed)) {
                action_->trigger();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction* action_;
    QList<QKeySequence> keys_;
};

} // namespace

QList<QAction*> makeActions(QWidget& window, const std::vector<ActionRow>& rows) {
    QList<QAction*> made;
    QStringList keyList;
    for (const ActionRow& row : rows) {
        auto* action = new QAction(QString::fromUtf8(row.text), &window);
        action->setObjectName(QString::fromUtf8(row.id));
        QStringList controls;
        for (const char* name : row.controls) {
            controls << QString::fromUtf8(name);
        }
        action->setProperty("controls", controls);
        QObject::connect(action, &QAction::triggered, &window, [&window, handler = row.handler] {
            if (window.isEnabled()) {
                handler();
            }
        });
        QWidget* keysIn =
            row.keysIn ? window.findChild<QWidget*>(QString::fromUtf8(row.keysIn)) : nullptr;
        Q_ASSERT(row.keysIn == nullptr || keysIn != nullptr);
        window.addAction(action);
        if (keysIn != nullptr) {
            keysIn->installEventFilter(new OwnKeys(action, row.keys, action));
        } else {
            action->setShortcuts(row.keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        const QString key = row.keys.isEmpty() || keysIn != nullptr
                                ? QString()
                                : row.keys.front().toString(QKeySequence::NativeText);
        if (!key.isEmpty() && !action->text().isEmpty()) {
            keyList << key + QStringLiteral(": ") + action->text();
        }
        for (const char* name : row.controls) {
            auto* control = window.findChild<QWidget*>(QString::fromUtf8(name));
            Q_ASSERT(control != nullptr);
            if (control == nullptr) {
                continue;
            }
            // A picture button or a clickable label runs the command as its key does.
            if (auto* clickable = qobject_cast<ClickLabel*>(control)) {
                QObject::connect(clickable, &ClickLabel::clicked, action, &QAction::trigger);
            } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
                QObject::connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
            }
            if (!key.isEmpty()) {
                control->setAccessibleDescription(key);
            }
            if (row.toolTip) {
                // The tool tip says the key as tool tips do; the control's name stays the text.
                if (control->accessibleName().isEmpty()) {
                    control->setAccessibleName(action->text());
                }
                control->setToolTip(CommandBar::withKey(*action));
            }
        }
        made.push_back(action);
    }
    // Every window's commands can be found by their names in the command bar.
    auto* bar = new QAction(QStringLiteral("Command Bar"), &window);
    bar->setObjectName(QString::fromUtf8(CommandBarActionId));
    bar->setShortcuts({QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I),
                       QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)});
    bar->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(bar, &QAction::triggered, &window, [&window] {
        if (window.isEnabled()) {
            auto* commands = new CommandBar(window);
            commands->show();
            commands->activateWindow();
        }
    });
    window.addAction(bar);
    keyList << bar->shortcuts().front().toString(QKeySequence::NativeText) + QStringLiteral(": ") +
                   bar->text();
    // The window tells a screen reader its commands' keys; a lone key of no command adds nothing.
    if (!keyList.isEmpty()) {
        window.setAccessibleDescription(keyList.join(QStringLiteral(", ")));
    }
    return made;
}

} // namespace yarnloom
