#include "design_fonts.h"

#include <QCoreApplication>
#include <QDynamicPropertyChangeEvent>
#include <QVariant>
#include <QWidget>

namespace yarnloom {

namespace {

constexpr const char* DesignPointSize = "designPointSize";

void applyDesignPointSize(QWidget& widget) {
    const QVariant size = widget.property(DesignPointSize);
    if (size.isValid()) {
        QFont font = widget.font();
        font.setPointSizeF(size.toDouble());
        widget.setFont(font);
    }
}

// Sees every event of the application while a form is set up, and gives a control of the window
// its design size the moment the form sets the property: a form sets it just after the control's
// font, and before the controls inside it are made.
class DesignSizeAsSet : public QObject {
public:
    explicit DesignSizeAsSet(QWidget& window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~DesignSizeAsSet() override { QCoreApplication::instance()->removeEventFilter(this); }
    DesignSizeAsSet(const DesignSizeAsSet&) = delete;
    DesignSizeAsSet& operator=(const DesignSizeAsSet&) = delete;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::DynamicPropertyChange && object->isWidgetType() &&
            static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == DesignPointSize) {
            auto& widget = static_cast<QWidget&>(*object);
            if (&widget == &window_ || window_.isAncestorOf(&widget)) {
                applyDesignPointSize(widget);
            }
        }
        return false;
    }

private:
    QWidget& window_;
};

} // namespace

void setUpAtDesignPointSizes(QWidget& window, const std::function<void()>& setUp) {
    {
        const DesignSizeAsSet asSet(window);
        setUp();
    }
    applyDesignPointSizes(window);
}

void applyDesignPointSizes(QWidget& window) {
    // The window first, so that its controls inherit its size before their own apply.
    applyDesignPointSize(window);
    const QList<QWidget*> controls = window.findChildren<QWidget*>();
    for (QWidget* control : controls) {
        applyDesignPointSize(*control);
    }
    // A few controls keep the application's size instead of their parent's (a QTableWidget's
    // header, under a desktop that sets a size of its own): they are given it. Parents come
    // before their children in the list.
    for (QWidget* control : controls) {
        const QWidget* parent = control->parentWidget();
        if (parent != nullptr && !control->isWindow() &&
            !control->property(DesignPointSize).isValid() &&
            control->font().pointSizeF() != parent->font().pointSizeF()) {
            QFont font = control->font();
            font.setPointSizeF(parent->font().pointSizeF());
            control->setFont(font);
        }
    }
}

} // namespace yarnloom
