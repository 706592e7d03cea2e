#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QAction;
class QLineEdit;
class QListWidget;

namespace yarnloom {

// The command bar: every command of a window, by its text and its key, filtered as one types;
// Return runs the one selected, Esc closes the bar. It lists the window's actions as the
// window's actions table made them, so a command added to a table is found here too.
class CommandBar : public QDialog {
    Q_OBJECT

public:
    explicit CommandBar(QWidget& window);

    // The commands the bar lists for window: its actions that have a text, the bar's own left
    // out, in the table's order.
    static QList<QAction*> commandsOf(const QWidget& window);
    // A command as the bar and the main window's menu show it: "Open Story (Ctrl+O)".
    static QString withKey(const QAction& action);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void filter(const QString& text);
    void runSelected();

    QLineEdit* txtCommand_ = nullptr;
    QListWidget* lstCommands_ = nullptr;
    QList<QPointer<QAction>> commands_;
};

// The object name of the action that opens the bar, which makeActions adds to every window.
inline constexpr const char* CommandBarActionId = "actCommandBar";

} // namespace yarnloom
