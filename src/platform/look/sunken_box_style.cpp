/*
 * Draws line edits and drop-down lists with a flat fill and a border of its own, and passes other
 * elements to a base style. styleSunkenBox is the way in: it writes the colours into the box's
 * palette and sets the one shared style, which reads them back at each paint. For a list,
 * drawComplexControl paints the box and arrow and drawControl the text, both placed by
 * subControlRect. sizeFromContents must allow for the same margins as the rectangles.
 */
#include "sunken_box_style.h"

#include <QApplication>
#include <QPainter>
#include <QPolygonF>
#include <QStyleOption>
#include <qdrawutil.h>

#include "platform/look/readable_colours.h"

namespace yarnloom {

namespace {

const QColor InsetColour(0xA0, 0xA0, 0xA0);
// These widths serve both the rectangles and the size hints, so a change here moves the two
// together.
constexpr int BorderWidth = 2;
constexpr int LinePadding = 1;
constexpr int ListPadding = 2;
constexpr int ArrowWidth = 16;

// A border just inside rect: four trapezoids meeting at the corners' diagonals, drawn lower,
// right, left, upper, anti-aliased. An inset border lightens its lower and right edges; a solid
// one, all of one colour, is four plain bands.
void drawBorder(QPainter& painter, const QRect& rect, const QColor& colour, bool inset) {
    const qreal w = BorderWidth;
    const QRectF r(rect);
    const qreal left = r.x(), top = r.y(), right = r.x() + r.width(), bottom = r.y() + r.height();
    // lighter() raises the brightness by half, so the inset grey of 160 becomes 240 on the lower
    // and right edges.
    const QColor light = inset ? colour.lighter() : colour;
    const qreal corner = inset ? w : 0;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const auto edge = [&](const QColor& c, const QPolygonF& quad, const QRectF& band) {
        painter.setBrush(c);
        // In one colour the bands may overlap at the corners unseen. With two shades the later
        // band would cover the earlier one there, hence the diagonal cuts.
        if (corner == 0) {
            painter.drawRect(band);
        } else {
            painter.drawConvexPolygon(quad);
        }
    };
    edge(light,
         QPolygonF({{left + corner, bottom - w},
                    {left, bottom},
                    {right, bottom},
                    {right - corner, bottom - w}}),
         QRectF(left, bottom - w, r.width(), w));
    edge(light,
         QPolygonF({{right - w, top + corner},
                    {right - w, bottom - corner},
                    {right, bottom},
                    {right, top}}),
         QRectF(right - w, top, w, r.height()));
    edge(colour,
         QPolygonF(
             {{left, top}, {left, bottom}, {left + w, bottom - corner}, {left + w, top + corner}}),
         QRectF(left, top, w, r.height()));
    edge(
        colour,
        QPolygonF({{left, top}, {left + corner, top + w}, {right - corner, top + w}, {right, top}}),
        QRectF(left, top, r.width(), w));
    painter.restore();
}

} // namespace

// The base is a new style made from the application style's name, because QProxyStyle takes
// ownership of a style object passed to it. It is chosen when the shared instance is made, so a
// later change of application style does not reach it.
SunkenBoxStyle::SunkenBoxStyle() : QProxyStyle(QApplication::style()->name()) {}

SunkenBoxStyle* SunkenBoxStyle::instance() {
    // Owned by the application, so it outlives every box and goes with the application.
    static SunkenBoxStyle* style = [] {
        auto* made = new SunkenBoxStyle;
        made->setParent(qApp);
        return made;
    }();
    return style;
}

void SunkenBoxStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option,
                                   QPainter* painter, const QWidget* widget) const {
    if (element == PE_PanelLineEdit) {
        painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
        drawBorder(*painter, option->rect, InsetColour, true);
        return;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void SunkenBoxStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const {
    const auto* list = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (control != CC_ComboBox || list == nullptr) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The shades of the arrow's square follow the list's colour.
    QPalette colours(list->palette);
    // The list is filled from Button, not Base, so this role must hold the box's background.
    const QColor fill = colours.color(QPalette::Button);
    colours.setColor(QPalette::Light, fill.lighter(115));
    colours.setColor(QPalette::Midlight, fill.lighter(107));
    // darker() divides the brightness: a fill of grey 192 gives a dark edge of 128 and a shadow of
    // 64.
    colours.setColor(QPalette::Dark, fill.darker(150));
    colours.setColor(QPalette::Shadow, fill.darker(300));
    painter->fillRect(list->rect, fill);
    const bool focused = (list->state & State_HasFocus) != 0;
    // Focus changes the shape as well as the colour: the highlight border is solid, the resting
    // one inset.
    drawBorder(*painter, list->rect,
               focused ? list->palette.color(QPalette::Active, QPalette::Highlight) : InsetColour,
               !focused);
    if ((list->subControls & SC_ComboBoxArrow) == 0) {
        return;
    }
    // The arrow's square, raised, or pressed in while the arrow is held down.
    QRect square = subControlRect(CC_ComboBox, list, SC_ComboBoxArrow, widget);
    // Sunken alone is not enough: the arrow must also be the active part, or the square stays
    // raised.
    const bool pressed =
        list->activeSubControls == SC_ComboBoxArrow && (list->state & State_Sunken);
    if (pressed) {
        painter->save();
        painter->setPen(colours.dark().color());
        painter->setBrush(fill);
        // A 1-pixel pen draws one pixel beyond the rectangle's right and bottom, so it is shrunk
        // by one to stay within the square.
        painter->drawRect(square.adjusted(0, 0, -1, -1));
        painter->restore();
    } else {
        QPalette shades(colours);
        // qDrawWinButton draws the outer upper-left edge in Light and the inner one in Button.
        // Exchanging the two puts the plain fill outside and the bright line within it; face then
        // fills the middle, as Button no longer holds the fill.
        shades.setColor(QPalette::Button, colours.light().color());
        shades.setColor(QPalette::Light, fill);
        const QBrush face(fill);
        qDrawWinButton(painter, square, shades, false, &face);
    }
    QStyleOption arrow(*list);
    arrow.palette = colours;
    arrow.rect = square.adjusted(3, 3, -3, -3);
    // Other state flags of the list are dropped, so the arrow is drawn sunken only when its own
    // square is pressed.
    arrow.state = list->state & (State_Enabled | State_HasFocus);
    if (pressed) {
        arrow.state |= State_Sunken;
    }
    drawPrimitive(PE_IndicatorArrowDown, &arrow, painter, widget);
}

void SunkenBoxStyle::drawControl(ControlElement element, const QStyleOption* option,
                                 QPainter* painter, const QWidget* widget) const {
    const auto* list = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (element != CE_ComboBoxLabel || list == nullptr) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    const QRect field = subControlRect(CC_ComboBox, list, SC_ComboBoxEditField, widget);
    painter->save();
    // Text too long for the field is cut off here instead of running over the arrow.
    painter->setClipRect(field);
    if (!list->currentIcon.isNull()) {
        // The base style lays out a label with an icon; only the clip is added to it.
        QProxyStyle::drawControl(element, option, painter, widget);
    } else if (!list->currentText.isEmpty() && !list->editable) {
        QPalette colours(list->palette);
        // The text lies on the Button fill, so it takes that role's text colour.
        colours.setBrush(QPalette::Text, list->palette.brush(QPalette::ButtonText));
        drawItemText(painter, field, Qt::AlignLeft | Qt::AlignVCenter, colours,
                     (list->state & State_Enabled) != 0, list->currentText, QPalette::Text);
    }
    painter->restore();
}

QRect SunkenBoxStyle::subElementRect(SubElement element, const QStyleOption* option,
                                     const QWidget* widget) const {
    if (element == SE_LineEditContents) {
        // A line edit of 100 by 20 leaves 94 by 16 for its contents, starting at (3, 2).
        const int side = BorderWidth + LinePadding;
        return visualRect(option->direction, option->rect,
                          option->rect.adjusted(side, BorderWidth, -side, -BorderWidth));
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

QRect SunkenBoxStyle::subControlRect(ComplexControl control, const QStyleOptionComplex* option,
                                     SubControl part, const QWidget* widget) const {
    if (control != CC_ComboBox) {
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
    const QRect inside =
        option->rect.adjusted(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    // QRect's right() is the last column inside, hence the + 1. In a box 100 wide the inside spans
    // columns 2 to 97, the arrow 82 to 97 and the text 4 to 79. visualRect mirrors both parts for
    // right-to-left layouts.
    const QRect arrow(inside.right() - ArrowWidth + 1, inside.top(), ArrowWidth, inside.height());
    switch (part) {
    case SC_ComboBoxFrame:
        return option->rect;
    case SC_ComboBoxArrow:
        return visualRect(option->direction, option->rect, arrow);
    case SC_ComboBoxEditField:
        return visualRect(option->direction, option->rect,
                          inside.adjusted(ListPadding, 0, -ListPadding - ArrowWidth, 0));
    default:
        return QProxyStyle::subControlRect(control, option, part, widget);
    }
}

QSize SunkenBoxStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                       const QSize& contents, const QWidget* widget) const {
    switch (type) {
    case CT_LineEdit:
        return contents + QSize(2 * (BorderWidth + LinePadding), 2 * BorderWidth);
    case CT_ComboBox:
        // Beside the border, padding and arrow, 2 pixels of room after the text.
        return contents + QSize(2 * (BorderWidth + ListPadding) + ArrowWidth + 2, 2 * BorderWidth);
    default:
        return QProxyStyle::sizeFromContents(type, option, contents, widget);
    }
}

void styleSunkenBox(QWidget& box, const SunkenBoxColours& colours) {
    QPalette palette = box.palette();
    // Line edits are filled from Base and lists from Button, so setting every background role lets
    // one function serve both. setColor without a group writes all the groups, which keeps a
    // disabled box the same.
    for (const QPalette::ColorRole role : {QPalette::Base, QPalette::Button, QPalette::Window}) {
        palette.setColor(role, colours.background);
    }
    const QColor text = readableTextColour(colours.text, colours.background);
    for (const QPalette::ColorRole role :
         {QPalette::Text, QPalette::ButtonText, QPalette::WindowText}) {
        palette.setColor(role, text);
    }
    // A colour left at its default is invalid, and the palette's own then stays.
    if (colours.selection.isValid()) {
        palette.setColor(QPalette::Highlight, colours.selection);
    }
    if (colours.selectedText.isValid()) {
        palette.setColor(QPalette::HighlightedText, colours.selectedText);
    }
    box.setPalette(palette);
    // setStyle does not take ownership, so many boxes can share the one instance.
    box.setStyle(SunkenBoxStyle::instance());
}

} // namespace yarnloom
