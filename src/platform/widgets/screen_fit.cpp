/*
 * Keeps a window inside its screen's available area through a helper object that is the window's
 * child and watches its events. For a fixed design, ScreenFit checks at once and after each show
 * or move, and at the first misfit moves the controls into a scroll area that stays from then on.
 * For a resizable window, ResizableFit adjusts size and place during each show event and leaves
 * the controls alone. Both take the frame's thickness off the available area first.
 */
#include "screen_fit.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "platform/widgets/window_placement.h"

namespace yarnloom {

// A scroll bar takes room from the other direction, so one bar can call for the second. A design
// of 800x600 in a room of 1000x500 with bars of 16 scrolls only vertically and gives 816x500. In a
// room of 810x500 the 816 no longer fits, so both directions scroll and the result is 810x500.
QSize fittedClientSize(QSize design, QSize room, int barExtent) {
    bool wide = design.width() > room.width();
    bool tall = design.height() > room.height();
    if (tall && !wide) {
        wide = design.width() + barExtent > room.width();
    } else if (wide && !tall) {
        tall = design.height() + barExtent > room.height();
    }
    const int width = wide ? room.width() : design.width() + (tall ? barExtent : 0);
    const int height = tall ? room.height() : design.height() + (wide ? barExtent : 0);
    // Never smaller than the scroll bars themselves, however little room there is.
    return {std::max(width, 2 * barExtent), std::max(height, 2 * barExtent)};
}

namespace {

// The window's design, at its design size, as the scroll area's one widget.
class DesignArea : public QWidget {
public:
    DesignArea(QSize size, DesignBackground background) : background_(std::move(background)) {
        setObjectName(QStringLiteral("designArea"));
        setFixedSize(size);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (background_.fill.isValid()) {
            painter.fillRect(rect(), background_.fill);
        }
        if (!background_.picture.isNull()) {
            painter.drawPixmap(0, 0, background_.picture);
        }
    }

private:
    DesignBackground background_;
};

// Lists and other controls that a wheel changes.
bool turnsWithTheWheel(const QObject* object) {
    // The scroll bars inside a control, such as a list's, are sliders too and match here.
    return qobject_cast<const QComboBox*>(object) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(object) != nullptr ||
           qobject_cast<const QAbstractSlider*>(object) != nullptr;
}

// Takes the window's size at construction as the design size, so the window must have that size by
// then.
class ScreenFit : public QObject {
public:
    ScreenFit(QWidget& window, DesignBackground background)
        : QObject(&window), window_(window), design_(window.size()),
          background_(std::move(background)) {
        setObjectName(QStringLiteral("screenFit"));
        window.installEventFilter(this);
        // Before the window is shown its frame usually measures zero, so this first check may find
        // more room than there is.
        check();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &window_) {
            // Once shown, the window manager's frame is known from the first move it reports.
            if (event->type() == QEvent::Show || event->type() == QEvent::Move) {
                // Queued, so the window is resized only after the event has been handled. The move
                // that check() makes brings another check, which stops at the size comparison
                // unless the room has changed.
                QMetaObject::invokeMethod(
                    this, [this] { check(); }, Qt::QueuedConnection);
            }
        } else if (event->type() == QEvent::Wheel && area_ != nullptr &&
                   !static_cast<QWidget*>(watched)->hasFocus()) {
            // A control with the focus keeps its wheel. For the others the event goes to the
            // scroll area, and returning true keeps the control from seeing it.
            QCoreApplication::sendEvent(area_->viewport(), event);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QScreen* screen() const {
        return window_.screen() != nullptr ? window_.screen() : QGuiApplication::primaryScreen();
    }

    void check() {
        const QScreen* shownOn = screen();
        if (shownOn == nullptr) {
            return;
        }
        const QRect available = shownOn->availableGeometry();
        // Both sides together: a frame that adds 2x32 leaves a room of 1364x696 in an area of
        // 1366x728.
        const QSize frame = window_.frameGeometry().size() - window_.geometry().size();
        const QSize room = available.size() - frame;
        // Once the scroll area exists this test is skipped, and a larger screen simply gives the
        // window its design size back.
        if (area_ == nullptr) {
            if (design_.width() <= room.width() && design_.height() <= room.height()) {
                return;
            }
            makeScrollArea();
        }
        const int bar = window_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area_);
        const QSize client = fittedClientSize(design_, room, bar);
        if (window_.size() == client) {
            return;
        }
        // The window is resized first because the scroll area then takes its size from the
        // window's rect().
        window_.setFixedSize(client);
        area_->setGeometry(window_.rect());
        // The frame stays on the screen, its title bar first; where the user moves it later is
        // the user's choice.
        if (!available.contains(QRect(window_.frameGeometry().topLeft(), client + frame))) {
            window_.move(centredWindowPosition(client + frame, available));
        }
    }

    void makeScrollArea() {
        // Gathered before any is moved, since a new parent changes the list of children being
        // walked, and before the scroll area is made, so it is not among them. Child windows such
        // as dialogs stay where they are.
        std::vector<QWidget*> controls;
        for (QObject* child : window_.children()) {
            if (child->isWidgetType() && !static_cast<QWidget*>(child)->isWindow()) {
                controls.push_back(static_cast<QWidget*>(child));
            }
        }
        // Remembered because a control loses the focus when its parent changes.
        const QPointer<QWidget> focused = window_.focusWidget();
        area_ = new QScrollArea(&window_);
        area_->setObjectName(QStringLiteral("screenFitArea"));
        area_->setFrameShape(QFrame::NoFrame);
        area_->setFocusPolicy(Qt::NoFocus);
        area_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        area_->viewport()->setAutoFillBackground(false);
        auto* content = new DesignArea(design_, background_);
        area_->setWidget(content);
        // In their stacking order, each at its own place; the focus order is the window's and
        // stays as it is.
        for (QWidget* control : controls) {
            // Read before setParent(), which hides a visible control. Only those not hidden before
            // are shown again; while the window itself is not visible, they appear along with it.
            const bool hidden = control->isHidden();
            control->setParent(content);
            if (!hidden && window_.isVisible()) {
                control->show();
            }
        }
        // Searches at every depth, so controls nested in group boxes are found too.
        for (QWidget* control : content->findChildren<QWidget*>()) {
            if (turnsWithTheWheel(control)) {
                control->installEventFilter(this);
            }
        }
        area_->setGeometry(window_.rect());
        area_->show();
        if (focused) {
            focused->setFocus(Qt::OtherFocusReason);
        }
        // The signal covers the whole application, so a focus outside this window's design, or
        // none, is ignored.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now != nullptr && area_->widget()->isAncestorOf(now)) {
                area_->ensureWidgetVisible(now);
            }
        });
    }

    QWidget& window_;
    // Kept because the window's own size changes once it is fitted.
    const QSize design_;
    const DesignBackground background_;
    // Null until the design first fails to fit; owned by the window.
    QScrollArea* area_ = nullptr;
};

class ResizableFit : public QObject {
public:
    ResizableFit(QWidget& window, const QWidget* anchor)
        : QObject(&window), window_(window), anchor_(anchor) {
        setObjectName(QStringLiteral("screenFit"));
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Before the window system maps it, so it never shows at a place it leaves at once.
        if (watched == &window_ && event->type() == QEvent::Show) {
            fit();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void fit() {
        // Null when the anchor is gone or hidden. Then the window's own screen counts and no frame
        // is borrowed.
        const QWidget* beside = anchor_ && anchor_->isVisible() ? anchor_.data() : nullptr;
        const QScreen* screen = beside != nullptr ? beside->screen() : window_.screen();
        if (screen == nullptr) {
            screen = QGuiApplication::primaryScreen();
        }
        if (screen == nullptr) {
            return;
        }
        const QRect available = screen->availableGeometry();
        // Zero in both directions means the window has no frame yet.
        QSize border = window_.frameGeometry().size() - window_.size();
        if (border.isNull() && beside != nullptr) {
            border = beside->frameGeometry().size() - beside->size();
        }
        const WindowPlace place =
            placed_ || beside == nullptr
                ? onScreenWindowPlace(window_.pos(), window_.size(), window_.minimumSize(), border,
                                      available)
                : besideWindowPlace(window_.size(), window_.minimumSize(), border,
                                    beside->frameGeometry(), available);
        // Set even when there was no anchor to go beside, so later showings start from the
        // window's last position.
        placed_ = true;
        if (place.size != window_.size()) {
            window_.resize(place.size);
        }
        if (place.at != window_.pos()) {
            window_.move(place.at);
        }
    }

    QWidget& window_;
    // The anchor may be destroyed before this window.
    const QPointer<const QWidget> anchor_;
    bool placed_ = false;
};

} // namespace

// The helper is not stored, as the window owns and deletes it.
void fitToScreen(QWidget& window, const DesignBackground& background) {
    new ScreenFit(window, background);
}

void fitToScreen(QWidget& window, const QWidget* anchor) {
    new ResizableFit(window, anchor);
}

} // namespace yarnloom
