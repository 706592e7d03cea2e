#include "command_bar.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "platform/look/design_fonts.h"
#include "platform/widgets/screen_fit.h"

namespace yarnloom {

QList<QAction*> CommandBar::commandsOf(const QWidget& window) {
    QList<QAction*> commands;
    for (QAction* action : window.actions()) {
        if (!action->text().isEmpty() && action->objectName() != CommandBarActionId) {
            commands << action;
        }
    }
    return commands;
}

QString CommandBar::withKey(const QAction& action) {
    const QList<QKeySequence> keys = action.shortcuts();
    if (keys.isEmpty()) {
        return action.text();
    }
    return action.text() + QStringLiteral(" (") + keys.front().toString(QKeySequence::NativeText) +
           QStringLiteral(")");
}

// A window of its own over the window it serves, so that it is found and read as one; it
// closes itself once it has done its job.
CommandBar::CommandBar(QWidget& window) : QDialog(&window) {
    setObjectName(QStringLiteral("CommandBar"));
    setWindowTitle(QStringLiteral("Command Bar"));
    setAttribute(Qt::WA_DeleteOnClose);
    setProperty("designPointSize", SystemFacePointSize);
    applyDesignPointSizes(*this);
    auto* layout = new QVBoxLayout(this);
    txtCommand_ = new QLineEdit(this);
    txtCommand_->setObjectName(QStringLiteral("txtCommand"));
    txtCommand_->setAccessibleName(QStringLiteral("Command"));
    txtCommand_->setPlaceholderText(QStringLiteral("Type to find a command"));
    lstCommands_ = new QListWidget(this);
    lstCommands_->setObjectName(QStringLiteral("lstCommands"));
    lstCommands_->setAccessibleName(QStringLiteral("Commands"));
    layout->addWidget(txtCommand_);
    layout->addWidget(lstCommands_);
    for (QAction* action : commandsOf(window)) {
        commands_ << action;
        auto* item = new QListWidgetItem(withKey(*action), lstCommands_);
        item->setData(Qt::UserRole, commands_.size() - 1);
    }
    connect(txtCommand_, &QLineEdit::textChanged, this, &CommandBar::filter);
    // Closed, by Esc or by a command, the window it served is the one in front again.
    connect(this, &QDialog::finished, &window, [&window] { window.activateWindow(); });
    connect(lstCommands_, &QListWidget::itemActivated, this, &CommandBar::runSelected);
    txtCommand_->installEventFilter(this);
    filter(QString());
    const int width = std::max(360, window.width() / 2);
    resize(width, 300);
    move(window.mapToGlobal(QPoint((window.width() - width) / 2, 24)));
    fitToScreen(*this, nullptr);
    txtCommand_->setFocus();
}

// Once shown the bar takes the activation, so typing goes into it at once.
void CommandBar::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    QTimer::singleShot(0, this, [this] {
        activateWindow();
        txtCommand_->setFocus(Qt::ActiveWindowFocusReason);
    });
}

void CommandBar::filter(const QString& text) {
    const QString wanted = text.trimmed();
    QListWidgetItem* first = nullptr;
    for (int row = 0; row < lstCommands_->count(); ++row) {
        QListWidgetItem* item = lstCommands_->item(row);
        const QAction* action = commands_.at(item->data(Qt::UserRole).toInt());
        const bool shown =
            action != nullptr && action->text().contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!shown);
        if (shown && first == nullptr) {
            first = item;
        }
    }
    lstCommands_->setCurrentItem(first);
}

// Up and Down in the box move through the list, Return runs the command selected.
bool CommandBar::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtCommand_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        switch (key->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QCoreApplication::sendEvent(lstCommands_, event);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            runSelected();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The bar closes first, so the command runs in its own window as its key would.
void CommandBar::runSelected() {
    QListWidgetItem* item = lstCommands_->currentItem();
    if (item == nullptr || item->isHidden()) {
        return;
    }
    QPointer<QAction> action = commands_.at(item->data(Qt::UserRole).toInt());
    QWidget* window = parentWidget();
    accept();
    if (action != nullptr && window != nullptr) {
        QTimer::singleShot(0, action, [action] {
            if (action != nullptr) {
                action->trigger();
            }
        });
    }
}

} // namespace yarnloom
