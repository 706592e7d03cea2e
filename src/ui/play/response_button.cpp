/*
 * Sizes and draws a push button whose label may run over several lines. Measuring and painting
 * share one set of text flags, so wrapping and "&" are treated alike in both.
 */
#include "response_button.h"

#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace yarnloom {

namespace {

constexpr int TextFlags = Qt::AlignCenter | Qt::TextWordWrap | Qt::TextShowMnemonic;

} // namespace

QSize ResponseButton::sizeHint() const {
    // The height of 1 << 20, about a million pixels, sets no practical limit, so only the width
    // forces a wrap. AlignCenter puts the result midway down that space, which is why only its
    // size is used.
    const QRect text =
        fontMetrics().boundingRect(QRect(0, 0, WrapWidth, 1 << 20), TextFlags, this->text());
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_PushButton, &option, text.size(), this);
}

QSize ResponseButton::minimumSizeHint() const {
    // Equal to the preferred size, so a layout does not squeeze the button until lines are cut
    // off.
    return sizeHint();
}

// What the style draws for a push button, with the label wrapped.
void ResponseButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_PushButtonBevel, option);
    const QRect contents = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    style()->drawItemText(&painter, contents, TextFlags, option.palette, isEnabled(), text(),
                          QPalette::ButtonText);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style()->subElementRect(QStyle::SE_PushButtonFocusRect, &option, this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace yarnloom
