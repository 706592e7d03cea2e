#include "long_line_layout.h"

#include <QEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <deque>

namespace yarnloom {

bool drawsUnshaped(const QLineEdit& box) {
    return (box.font().styleStrategy() & QFont::PreferNoShaping) != 0;
}

void fitLineLayout(QLineEdit& box, qsizetype length) {
    const bool unshaped = length > LongLineChars;
    if (unshaped == drawsUnshaped(box)) {
        return;
    }
    QFont font = box.font();
    if (unshaped) {
        font.setStyleStrategy(
            static_cast<QFont::StyleStrategy>(font.styleStrategy() | QFont::PreferNoShaping));
    } else {
        // Back to what the box inherits: nothing else sets a story box's strategy.
        font.setStyleStrategy(
            static_cast<QFont::StyleStrategy>(font.styleStrategy() & ~QFont::PreferNoShaping));
        font.setResolveMask(font.resolveMask() & ~QFont::StyleStrategyResolved);
    }
    box.setFont(font);
}

namespace {

// The long boxes of a window waiting to be painted, in the order they were given their texts.
class PaintTurns : public QObject {
public:
    explicit PaintTurns(QWidget& window) : QObject(&window) { setObjectName(Name); }

    static PaintTurns& of(QWidget& window) {
        // Found by its name: a class without a meta-object of its own is any QObject to findChild.
        auto* turns = window.findChild<QObject*>(Name, Qt::FindDirectChildrenOnly);
        return turns != nullptr ? *static_cast<PaintTurns*>(turns) : *new PaintTurns(window);
    }

    void add(QLineEdit& box) {
        if (std::find(waiting_.begin(), waiting_.end(), &box) != waiting_.end()) {
            return;
        }
        box.setUpdatesEnabled(false);
        waiting_.emplace_back(&box);
        if (waiting_.size() == 1) {
            QMetaObject::invokeMethod(this, &PaintTurns::next, Qt::QueuedConnection);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !waiting_.empty() && waiting_.front() == watched) {
            watched->removeEventFilter(this);
            waiting_.pop_front();
            QMetaObject::invokeMethod(this, &PaintTurns::next, Qt::QueuedConnection);
        }
        return false;
    }

private:
    static inline const QString Name = QStringLiteral("longBoxPaintTurns");
    static constexpr int PaintWaitMs = 1000;

    // The first waiting box is painted at the next turn; the one after it once it has been.
    void next() {
        while (!waiting_.empty() && waiting_.front().isNull()) {
            waiting_.pop_front();
        }
        if (waiting_.empty()) {
            return;
        }
        QLineEdit* box = waiting_.front();
        if (!box->isVisible()) {
            // Nothing to paint: it is painted when it shows.
            box->setUpdatesEnabled(true);
            waiting_.pop_front();
            next();
            return;
        }
        box->installEventFilter(this);
        box->setUpdatesEnabled(true); // which asks for the paint
        // A box the window never paints (its window minimised, say) holds the others back no
        // longer than this.
        QTimer::singleShot(PaintWaitMs, this, [this, box = QPointer<QLineEdit>(box)] {
            if (!box.isNull() && !waiting_.empty() && waiting_.front() == box) {
                box->removeEventFilter(this);
                waiting_.pop_front();
                next();
            }
        });
    }

    std::deque<QPointer<QLineEdit>> waiting_;
};

} // namespace

void paintInTurn(QLineEdit& box) {
    PaintTurns::of(*box.window()).add(box);
}

void keepLineLayoutFitted(QLineEdit& box) {
    QObject::connect(&box, &QLineEdit::textChanged, &box,
                     [box = &box](const QString& text) { fitLineLayout(*box, text.size()); });
}

} // namespace yarnloom
