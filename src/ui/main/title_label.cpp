#include "title_label.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace yarnloom {

TitleLabel::TitleLabel(QWidget* parent) : ClickLabel(parent) {}

// As a label paints its plain text, except that the frame takes the window's text colour rather
// than the label's own, which the colour cycle changes.
void TitleLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QWidget* owner = parentWidget() ? parentWidget() : this;
    qDrawPlainRect(&painter, frameRect(), owner->palette().color(QPalette::WindowText),
                   lineWidth());
    style()->drawItemText(&painter, contentsRect(),
                          QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                          isEnabled(), text(), foregroundRole());
}

} // namespace yarnloom
