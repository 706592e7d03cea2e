#pragma once

#include <QColor>
#include <QFont>
#include <QStaticText>

#include <memory>
#include <optional>
#include <vector>

#include "platform/title_repaint/colour_repaint.h"
#include "platform/widgets/click_label.h"

namespace yarnloom {

// The title and footer labels: a clickable label whose colours cycle with the title colours
// while its single-line border keeps the window's text colour. The colour cycle repaints it a dozen
// times a second, so the layout of its text is kept between paints, and the cycle's colours are
// the label's own rather than its palette's: a palette change would also redo the window's
// bookkeeping of which controls cover it, at every tick. Where it can, a change of colours is
// sent to the screen without a repaint through Qt (see ColourRepaint); the look is the same.
class TitleLabel : public ClickLabel {
    Q_OBJECT

public:
    explicit TitleLabel(QWidget* parent = nullptr);
    ~TitleLabel() override;

    // From now on the label shows text on back, in every state of the window, and repaints.
    void setColours(const QColor& back, const QColor& text);
    // What the label shows: the colours last set, else its design colours (its palette's).
    QColor backColour() const;
    QColor textColour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The single-line border's four sides.
    std::vector<QRect> frameRects() const;
    // Draws the text in the painter's pen, laid out anew when the text or font changed.
    void paintText(QPainter& painter);

    std::unique_ptr<ColourRepaint> quickRepaint_;
    QStaticText laidOut_;
    QFont laidOutFont_;
    std::optional<QColor> back_;
    std::optional<QColor> text_;
};

} // namespace yarnloom
