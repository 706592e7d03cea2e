#pragma once

#include <QAccessibleWidget>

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

// Makes every ImageButton of the program appear as an AccessibleImageButton. Installing twice
// changes nothing.
void installAccessibleImageButtons();

} // namespace yarnloom
