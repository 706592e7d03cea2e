#include "accessibility.h"

#include <QAbstractItemView>
#include <QComboBox>

#include "platform/widgets/image_button.h"

namespace yarnloom {

namespace {

QAccessibleInterface* factory(const QString& className, QObject* object) {
    if (className == QLatin1String(ImageButton::staticMetaObject.className())) {
        if (auto* button = qobject_cast<ImageButton*>(object)) {
            return new AccessibleImageButton(button);
        }
    }
    if (className == QLatin1String(QComboBox::staticMetaObject.className())) {
        // For every list, even one still unnamed: a list's interface is made once, often while
        // the form is still being built, before its name is set.
        if (auto* list = qobject_cast<QComboBox*>(object)) {
            return new AccessibleChoiceList(list);
        }
    }
    if (className == QLatin1String(QWidget::staticMetaObject.className())) {
        // A plain widget shown as a window is one of the program's windows, not a pane.
        if (auto* window = qobject_cast<QWidget*>(object);
            window != nullptr && window->isWindow()) {
            return new QAccessibleWidget(window, QAccessible::Window);
        }
    }
    return nullptr;
}

} // namespace

// ---- Picture buttons ----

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
    // A disabled window takes no input, from a reader neither. The click runs once the reader's
    // call has returned, as a push button's animated click does: a click may open a modal box,
    // and the reader would wait for its answer until the box closed.
    if (actionName == pressAction() && widget()->isEnabled()) {
        QMetaObject::invokeMethod(static_cast<ClickLabel*>(widget()), &ClickLabel::click,
                                  Qt::QueuedConnection);
    }
}

// ---- Drop-down lists ----

AccessibleChoiceList::AccessibleChoiceList(QComboBox* list)
    : QAccessibleWidget(list, QAccessible::ComboBox) {}

QComboBox* AccessibleChoiceList::list() const {
    return static_cast<QComboBox*>(widget());
}

void* AccessibleChoiceList::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(type);
}

QString AccessibleChoiceList::text(QAccessible::Text t) const {
    if (t == QAccessible::Value) {
        return list()->currentText();
    }
    if (t == QAccessible::Name && list()->accessibleName().isEmpty()) {
        return list()->currentText(); // what Qt's own says of a list with no name
    }
    return QAccessibleWidget::text(t);
}

QAccessible::State AccessibleChoiceList::state() const {
    QAccessible::State s = QAccessibleWidget::state();
    s.expandable = true;
    s.expanded = list()->view()->isVisible();
    s.collapsed = !s.expanded;
    return s;
}

// The items, as the list that drops down shows them.
int AccessibleChoiceList::childCount() const {
    return list()->view() ? 1 : 0;
}

QAccessibleInterface* AccessibleChoiceList::child(int index) const {
    return index == 0 && list()->view() ? QAccessible::queryAccessibleInterface(list()->view())
                                        : nullptr;
}

int AccessibleChoiceList::indexOfChild(const QAccessibleInterface* child) const {
    return child != nullptr && child->object() == list()->view() ? 0 : -1;
}

QStringList AccessibleChoiceList::actionNames() const {
    return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
}

void AccessibleChoiceList::doAction(const QString& actionName) {
    if (actionName == showMenuAction() || actionName == pressAction()) {
        if (list()->isEnabled()) {
            list()->showPopup();
        }
        return;
    }
    QAccessibleWidget::doAction(actionName);
}

void AccessibleChoiceList::selection(int, int* start, int* end) const {
    *start = 0;
    *end = 0;
}

QString AccessibleChoiceList::text(int start, int end) const {
    const QString all = list()->currentText();
    if (end < 0 || end > all.size()) {
        end = static_cast<int>(all.size());
    }
    return start < 0 || start >= end ? QString() : all.mid(start, end - start);
}

int AccessibleChoiceList::characterCount() const {
    return static_cast<int>(list()->currentText().size());
}

QString AccessibleChoiceList::attributes(int offset, int* start, int* end) const {
    *start = offset;
    *end = offset;
    return QString();
}

void installAccessibility() {
    QAccessible::removeFactory(factory);
    QAccessible::installFactory(factory);
}

} // namespace yarnloom
