#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace yarnloom {

class ClickLabel;

// What a screen reader sees of a picture button: a push button named by its accessible name, or
// else by its tool tip, with a press action that runs its click. The picture alone says nothing
// to a reader, and a plain label offers no action.
class AccessibleImageButton : public QAccessibleWidget {
public:
    explicit AccessibleImageButton(ClickLabel* button);

    QString text(QAccessible::Text t) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
};

// What a screen reader sees of a drop-down list: a combo box named by its accessible name (by
// its chosen item when it has none), with its chosen item as its value and text. Qt's own names
// a list by its chosen item on Linux, so a reader heard "Don't Care" eight times and never which
// list it was in.
class AccessibleChoiceList : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit AccessibleChoiceList(QComboBox* list);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;

    // The chosen item's text, read only.
    void selection(int, int* start, int* end) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override;

private:
    QComboBox* list() const;
};

// Makes every ImageButton and every drop-down list of the program appear as above, and the
// program's windows as windows named by their captions. Installing twice changes nothing.
void installAccessibility();

} // namespace yarnloom
