#include "accessible_image_button.h"

#include "platform/image_button.h"

namespace yarnloom {

namespace {

QAccessibleInterface* imageButtonFactory(const QString& className, QObject* object) {
    if (className == QLatin1String(ImageButton::staticMetaObject.className())) {
        if (auto* button = qobject_cast<ImageButton*>(object)) {
            return new AccessibleImageButton(button);
        }
    }
    return nullptr;
}

} // namespace

AccessibleImageButton::AccessibleImageButton(ClickLabel* button)
    : QAccessibleWidget(button, QAccessible::Button) {}

QString AccessibleImageButton::text(QAccessible::Text t) const {
    if (t == QAccessible::Name) {
        const QString name = widget()->accessibleName();
        return name.isEmpty() ? widget()->toolTip() : name;
    }
    if (t == QAccessible::Description) {
        // The tool tip is already the name; saying it twice tells a listener nothing.
        return widget()->accessibleDescription();
    }
    return QAccessibleWidget::text(t);
}

QStringList AccessibleImageButton::actionNames() const {
    return {pressAction()};
}

void AccessibleImageButton::doAction(const QString& actionName) {
    // A disabled window takes no input, from a reader neither.
    if (actionName == pressAction() && widget()->isEnabled()) {
        static_cast<ClickLabel*>(widget())->click();
    }
}

void installAccessibleImageButtons() {
    QAccessible::removeFactory(imageButtonFactory);
    QAccessible::installFactory(imageButtonFactory);
}

} // namespace yarnloom
