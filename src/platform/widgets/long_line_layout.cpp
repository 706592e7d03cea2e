#include "long_line_layout.h"

#include <QLineEdit>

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

void keepLineLayoutFitted(QLineEdit& box) {
    QObject::connect(&box, &QLineEdit::textChanged, &box,
                     [box = &box](const QString& text) { fitLineLayout(*box, text.size()); });
}

} // namespace yarnloom
