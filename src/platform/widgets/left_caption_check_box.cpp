/*
 * Paints a check box with the caption before the box and makes its whole rectangle clickable.
 * boxRect measures the box from the current style, captionRect takes the room left of it, and
 * paintEvent draws into both, so the layout follows the control's size at each paint.
 */
#include "left_caption_check_box.h"

#include <QStyleOptionButton>
#include <QStylePainter>

namespace yarnloom {

namespace {
constexpr int CaptionGap = 4;
}

LeftCaptionCheckBox::LeftCaptionCheckBox(QWidget* parent) : QCheckBox(parent) {}

QRect LeftCaptionCheckBox::boxRect() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    const int boxWidth = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int boxHeight = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    return {width() - boxWidth - 1, (height() - boxHeight) / 2, boxWidth, boxHeight};
}

QRect LeftCaptionCheckBox::captionRect() const {
    // With a width of 100 and a box 13 wide, the box starts at 86 and the caption covers pixels 1
    // to 81, which leaves the gap of 4.
    return {1, 0, boxRect().left() - CaptionGap - 1, height()};
}

void LeftCaptionCheckBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);

    QStyleOption background;
    background.initFrom(this);
    painter.drawPrimitive(QStyle::PE_Widget, background);

    // The copy keeps the state flags, such as checked and disabled; only the place differs.
    QStyleOptionButton box = option;
    box.rect = boxRect();
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, box);

    constexpr int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;
    const QRect caption = captionRect();
    painter.drawItemText(caption, flags, palette(), isEnabled(), text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The frame goes round the wrapped text itself, not the whole caption area.
        focus.rect =
            painter.fontMetrics().boundingRect(caption, flags, text()).adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool LeftCaptionCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

} // namespace yarnloom
