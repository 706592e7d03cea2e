#pragma once

#include <QColor>
#include <QProxyStyle>

namespace yarnloom {

// The look of the form's sunken boxes, drawn without a style sheet: a flat fill in the box's
// base colour (button colour for a drop-down list), a 2-pixel inset border whose upper and left
// edges are darker than its lower and right ones, and for a drop-down list a border in the
// highlight colour while it has the focus, its arrow in a raised square at the right. Everything
// else is the application style's. Text sits 1 pixel inside the border of a single-line box and
// 2 pixels inside that of a list.
//
// A style sheet gives the same look but makes every box parse, match and polish its own sheet
// when the window is built; this draws it directly. Set on each box with QWidget::setStyle, which
// leaves the box's context menu and popup in the system's look. The colours come from the box's
// palette: see styleSunkenBox.
class SunkenBoxStyle : public QProxyStyle {
public:
    SunkenBoxStyle();

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                            QPainter* painter, const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option,
                         const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& contents,
                           const QWidget* widget) const override;

    // The shared instance the form's boxes use.
    static SunkenBoxStyle* instance();
};

// A sunken box's colours, the same in every state (a disabled box keeps them). The text takes
// black instead where it would not read on the background (readableTextColour), as a dark
// theme's window text would not on a light fill. The selection's colours are the style's own
// unless given.
struct SunkenBoxColours {
    QColor background;
    QColor text;
    QColor selection = {};
    QColor selectedText = {};
};

// Gives box the sunken look: the shared style, and colours.background as its base and button
// colour.
void styleSunkenBox(QWidget& box, const SunkenBoxColours& colours);

} // namespace yarnloom
